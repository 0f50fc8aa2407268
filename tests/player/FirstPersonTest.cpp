/*
 * Drives the real player template over a flat floor through the stick axis, the keyboard backend
 * and the look axis, then reads back position, heading, button state and played sounds. Set-up
 * builds the floor, the HUD buttons and the preference before it creates the player, whose start
 * runs with the first frame. Most tests step in whole fixed steps of 0.02 s, so that times and
 * distances can be predicted from speeds and stamina.
 */
#include "hud/UI.h"
#include "platform/core/Prefs.h"
#include "player/FirstPersonController.h"

#include "platform/audio/Audio.h"
#include "platform/content/Content.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace ash {
namespace {

// The player template on a wide floor, with the HUD's two run buttons.
class FirstPersonTest : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* floor = GameObject::Create("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {400, 1, 400};
        GameObject* ui = GameObject::Create("UI");
        ui->AddComponent<UI>();
        for (const char* layout : {"Controller_AshvaleStyle", "Controller_ClassicStyle"}) {
            // The nested call puts each button under its layout, giving the path
            // /UI/<layout>/RunButton by which one of them is looked up below.
            GameObject* b = GameObject::Create("RunButton", GameObject::Create(layout, ui));
            b->AddComponent<Button>();
            b->AddComponent<Outline>();
        }
        // The look as it comes, unsmoothed; the player's start applies the preferences.
        Prefs::SetInt("CameraSmooth", 0);
        player = Content::Instantiate("Player", {0, 1, 0}, Quat(1, 0, 0, 0));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use player
        // without checking it.
        ASSERT_NE(player, nullptr);
        fpc = player->GetComponent<FirstPersonController>();
        look = player->GetComponent<MouseLook>();
        button = GameObject::Find("/UI/Controller_AshvaleStyle/RunButton")->GetComponent<Button>();
        outline = button->GetComponent<Outline>();
    }
    // Runs whole fixed steps (0.02 s each) as frames.
    void Seconds(float s) { Step(static_cast<int>(s / 0.02f + 0.5f), 0.02f); }
    float PlayerZ() const { return player->transform().position().z; }

    GameObject* player = nullptr;
    FirstPersonController* fpc = nullptr;
    MouseLook* look = nullptr;
    Button* button = nullptr;
    Outline* outline = nullptr;
};

TEST_F(FirstPersonTest, RunLastsAsLongAsStaminaThenBlocksUntilRefilledAndMoving) {
    fpc->maxStamina = 4;
    fpc->RunAxis = {0, 1};
    Seconds(0.5f);
    EXPECT_TRUE(button->interactable);
    EXPECT_FALSE(outline->enabled());
    fpc->SetRun();
    float z0 = PlayerZ();
    int steps = 0;
    // The limit of 1000 steps, or 20 s, ends the loop if the run never stops.
    while (!fpc->m_IsWalking && steps < 1000) {
        Step(1, 0.02f);
        ++steps;
        if (steps == 10) {
            EXPECT_TRUE(outline->enabled());
        }
    }
    // Stamina drains by 1 a second while running, so 4 lasts about 200 steps.
    EXPECT_NEAR(steps * 0.02f, 4.f, 0.03f);
    EXPECT_NEAR(PlayerZ() - z0, fpc->m_RunSpeed * 4, 0.5f);
    EXPECT_TRUE(fpc->blockRuns);
    EXPECT_FALSE(button->interactable);
    EXPECT_TRUE(player->FindChild("Audio/RunBreath")->activeSelf());

    // Refilling while standing: no longer blocked above 2, but usable only once moving again.
    fpc->RunAxis = {0, 0};
    // It refills at the same rate: about 1.9 after this wait, still under the threshold of 2, and
    // about 2.1 after the next.
    Seconds(1.9f);
    EXPECT_TRUE(fpc->blockRuns);
    Seconds(0.2f);
    EXPECT_FALSE(fpc->blockRuns);
    EXPECT_FALSE(player->FindChild("Audio/RunBreath")->activeSelf());
    EXPECT_FALSE(button->interactable);
    fpc->RunAxis = {0, 1};
    Seconds(0.1f);
    EXPECT_TRUE(button->interactable);
}

TEST_F(FirstPersonTest, StandingStillEndsTheRunAtOnce) {
    fpc->RunAxis = {0, 1};
    Seconds(0.3f);
    fpc->SetRun();
    Seconds(0.3f);
    EXPECT_FALSE(fpc->m_IsWalking);
    fpc->RunAxis = {0, 0};
    // Two fixed steps are all the run gets to end.
    Seconds(0.04f);
    EXPECT_TRUE(fpc->m_IsWalking);
    EXPECT_FALSE(button->interactable);
    // Waiting longer must not bring the button back while the player stands still.
    Seconds(0.5f);
    EXPECT_FALSE(button->interactable);
    fpc->RunAxis = {0, 1};
    Seconds(0.1f);
    EXPECT_TRUE(button->interactable);
}

TEST_F(FirstPersonTest, KeyboardKeySwitchesOffTheStickUntilMobileInputReturns) {
    fpc->RunAxis = {0, 1};
    Seconds(0.2f);
    EXPECT_TRUE(fpc->MobileController);
    Input::Backend()->KeyDown(KeyCode::W);
    Seconds(0.1f);
    Input::Backend()->KeyUp(KeyCode::W);
    // Lets the movement from the key die away before the position is taken as the reference.
    Seconds(0.1f);
    EXPECT_FALSE(fpc->MobileController);
    float z = PlayerZ();
    Seconds(0.5f);
    EXPECT_NEAR(PlayerZ(), z, 1e-4);  // the stick is still pushed, and ignored
    fpc->SetMobileInput();
    // The call on the controller has to switch the look over as well, or the two would follow
    // different inputs.
    EXPECT_TRUE(look->MobileController);
    Seconds(0.5f);
    EXPECT_GT(PlayerZ(), z + 2);
}

TEST_F(FirstPersonTest, LeftShiftRunsWhileHeldAndTTurnsRoundOncePerPress) {
    InputBackend& in = *Input::Backend();
    in.KeyDown(KeyCode::W);
    // Gets up to a steady pace first. Over the following second the distance covered then equals
    // the speed.
    Seconds(0.5f);
    float z = PlayerZ();
    Seconds(1);
    EXPECT_NEAR(PlayerZ() - z, fpc->m_WalkSpeed, 0.2f);
    in.KeyDown(KeyCode::LeftShift);
    Seconds(0.1f);
    z = PlayerZ();
    Seconds(1);
    EXPECT_NEAR(PlayerZ() - z, fpc->m_RunSpeed, 0.2f);
    in.KeyUp(KeyCode::LeftShift);
    Seconds(0.1f);
    z = PlayerZ();
    Seconds(1);
    EXPECT_NEAR(PlayerZ() - z, fpc->m_WalkSpeed, 0.2f) << "letting go of Shift walks again";
    in.KeyUp(KeyCode::W);

    Vec3 ahead = player->transform().forward();
    in.KeyDown(KeyCode::T);
    Step(1, 1.f / 60);
    EXPECT_TRUE(fpc->isTurning());
    // Eleven frames in all are enough to finish one turn. If holding the key started another, the
    // heading would not stay at the opposite of ahead.
    Step(10, 1.f / 60);  // held: still one half turn
    EXPECT_FALSE(fpc->isTurning());
    EXPECT_NEAR(glm::dot(player->transform().forward(), ahead), -1, 1e-4);
    in.KeyUp(KeyCode::T);
    Step(2, 1.f / 60);
    EXPECT_NEAR(glm::dot(player->transform().forward(), ahead), -1, 1e-4) << "the look keeps the new heading";
    in.KeyDown(KeyCode::T);
    Step(10, 1.f / 60);
    in.KeyUp(KeyCode::T);
    // A second press adds another half turn, which brings the player back to the first heading.
    EXPECT_NEAR(glm::dot(player->transform().forward(), ahead), 1, 1e-4);
}

TEST_F(FirstPersonTest, StepsNeverRepeatAndLandingIsHeard) {
    auto tone = [](const char* name) {
        // The clips are silent, since the play log is compared by name alone.
        return AudioClip::Generate(name, 0.1f, 8000, [](float) { return 0.f; });
    };
    fpc->m_FootstepSounds = {tone("s1"), tone("s2"), tone("s3")};
    fpc->m_LandSound = tone("land");
    // No frame has run since set-up, so this drop from y 3 is the first landing and the only one
    // expected.
    player->transform().SetPosition({0, 3, 0});
    Seconds(1);
    AudioSystem* audio = AudioSystem::Current();
    EXPECT_EQ(audio->CountPlays("land"), 1u);
    fpc->RunAxis = {0, 1};
    Seconds(6);
    std::vector<std::string> steps;
    for (const PlayRecord& r : audio->log())
        if (r.clip != "land") steps.push_back(r.clip);
    // A step every m_StepInterval of the cycle, which grows by twice the walking speed.
    EXPECT_NEAR(static_cast<float>(steps.size()), 6 * 2 * fpc->m_WalkSpeed / fpc->m_StepInterval, 1.5f);
    // With three clips, a plain random pick would repeat about one time in three, which a walk of
    // 6 s would be likely to show.
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_NE(steps[i], steps[i - 1]) << i;
}

TEST_F(FirstPersonTest, TouchDragTurnsTheBodyOnce) {
    fpc->SetMobileInput();
    look->XSensitivity = 0.14f;
    Step();
    look->LookAxis = {10, 0};
    Step();
    // A drag of 10 at a sensitivity of 0.14 turns the body by 1.4 degrees.
    EXPECT_NEAR(player->transform().eulerAngles().y, 1.4f, 1e-4);
    // The test does not clear the look axis, so an unchanged heading shows that the drag was used
    // up in one frame.
    Step(5);
    EXPECT_NEAR(player->transform().eulerAngles().y, 1.4f, 1e-4);
}

TEST_F(FirstPersonTest, PitchKeepsWithinTheLimits) {
    Step();  // the player's start sets the limits from the preferences first
    fpc->SetMobileInput();
    Transform& cam = fpc->m_Camera->transform();
    // Limits of 0 are the fixed-view camera mode.
    struct Case {
        float limit, drag, pitch;
    } cases[] = {{0, 30, 0}, {0, -30, 0}, {28.5f, 30, -28.5f}, {28.5f, -5, 5}};
    for (const Case& c : cases) {
        look->MinimumX = -c.limit;
        look->MaximumX = c.limit;
        look->Init(player->transform(), cam);
        // Each case starts level. Carried over from the third case, -28.5 plus 5 would give -23.5
        // instead of 5.
        look->m_CameraTargetRot = Quat(1, 0, 0, 0);
        // Dividing by the sensitivity makes the drag come out in degrees, whatever the sensitivity
        // is.
        look->LookAxis = {0, c.drag / look->YSensitivity};
        Step();
        float pitch = cam.localEulerAngles().x;
        // Euler angles are read as 0 to 360, so an upward pitch of -28.5 arrives as 331.5 and is
        // brought back here.
        if (pitch > 180) pitch -= 360;
        EXPECT_NEAR(pitch, c.pitch, 1e-3) << c.limit << " " << c.drag;
    }
}

}  // namespace
}  // namespace ash
