#pragma once
// What a level's engine asks of the scenario engine its level names: set the scenario up once the
// level has started. The scenario engine component implements it.
namespace ash {

class ScenarioEngineHook {
  public:
    virtual ~ScenarioEngineHook() = default;
    virtual void InitializeScenario() = 0;
};

}  // namespace ash
