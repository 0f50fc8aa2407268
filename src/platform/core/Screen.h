#pragma once
// The size of the game's screen in pixels; the window back end keeps it current.
namespace ash {

class Screen {
  public:
    static int width();
    static int height();
    static float dpi();
    static void SetSize(int w, int h);
    static void SetDpi(float d);
};

}  // namespace ash
