#pragma once
// A fresh engine with a fresh temporary data folder, for each test.
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace ash::test {

std::string MakeTempDir(const std::string& prefix = "ashvale-test");
std::string AssetsDir();
// tests/fixtures/<name>
std::string FixtureDir(const std::string& name);

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Runs frames of `dt` seconds.
    void Step(int frames = 1, float dt = 1.f / 60.f);
    void RestartEngine();

    std::string dataDir;
    std::string assetsDir = AssetsDir();  // change, then RestartEngine(), for fixture assets
    std::unique_ptr<Engine> engine;
};

}  // namespace ash::test
