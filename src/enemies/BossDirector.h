#pragma once
// What the end boss asks of the boss level's director: the health bar, the monitors that take its
// shield down, the hint, and the end of the game. The boss level's sequence implements it and
// installs itself while it lives; anywhere else there is none and the boss skips these calls.
namespace ash {

class BossDirector {
  public:
    virtual ~BossDirector() = default;

    virtual void SetBossHealth(float fraction) = 0;  // hp / maxHp for the boss health bar
    virtual void ActivateMonitors() = 0;
    virtual void ShowHelp2() = 0;
    virtual void EndGame() = 0;

    // The director of the running level, or null.
    static BossDirector* Current() { return slot(); }
    static void Install(BossDirector* d) { slot() = d; }
    static void Uninstall(BossDirector* d) {
        if (slot() == d) slot() = nullptr;
    }

  private:
    static BossDirector*& slot() {
        static BossDirector* current = nullptr;
        return current;
    }
};

}  // namespace ash
