#pragma once
// The scene's enabled cameras as views to draw, in drawing order.
#include "platform/sdl/SceneRenderer.h"

#include <string>
#include <vector>

namespace ash::sdl {

struct CameraView {
    RenderView view;
    std::string target;  // "" = the window
    int targetWidth = 0, targetHeight = 0;
    float depth = 0;
};

std::vector<CameraView> CollectCameraViews(int screenWidth, int screenHeight);

}  // namespace ash::sdl
