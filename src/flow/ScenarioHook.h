#pragma once
// What a level's engine asks of the scenario engine its level names: set the scenario up once the
// level has started. The scenario engine component implements it.
namespace ash {

class ScenarioEngineHook {
  public:
    virtual ~ScenarioEngineHook() = default;
    virtual void InitializeScenario() = 0;
};

// What the win panel asks of a scenario level's engine when the player continues: end the scenario.
class ScenarioCompleteHook {
  public:
    virtual ~ScenarioCompleteHook() = default;
    virtual void OnScenarioCompleteEvent() = 0;
};

}  // namespace ash
