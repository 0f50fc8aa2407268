// The save and load windows built from their templates, over real slot files.
#include "state/StateTestSupport.h"

#include "hud/UI.h"
#include "platform/content/Content.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "state/LoadGameWindow.h"
#include "state/MainMenuLoadGame.h"
#include "state/SaveGameWindow.h"
#include "state/SaveRecord.h"

#include <pugixml.hpp>

namespace ash {
namespace {

// The windows build a level name from these texts: a save in scene "Level3" with title "none" is
// shown as "Level 3", the word coming from id 148. An id other than 147 or 148 gives an empty
// text.
struct Words : LocalizedTexts {
    std::string Text(int id) const override { return id == 148 ? "Level" : id == 147 ? "Base" : ""; }
};

class SaveWindowTest : public test::StateTest {
  protected:
    // The texts are installed before the windows are built and shown. A failed ASSERT in SetUp
    // keeps the test body from running, so the tests may index three save buttons and four load
    // buttons without checking again. StateTest::TearDown takes the texts away afterwards.
    void SetUp() override {
        StateTest::SetUp();
        SetLocalizedTexts(std::make_shared<Words>());
        p = MakeProvider();
        canvas = GameObject::Create("UI");
        canvas->AddComponent<Canvas>();
        save = Content::Instantiate("ui/SaveGameWindow", canvas)->GetComponent<SaveGameWindow>();
        load = Content::Instantiate("ui/LoadGameWindow", canvas)->GetComponent<LoadGameWindow>();
        ASSERT_NE(save, nullptr);
        ASSERT_NE(load, nullptr);
        ASSERT_EQ(save->buttons.size(), 3u);
        ASSERT_EQ(load->buttons.size(), 4u);
        Step();
    }
    // A hub save in `slot` whose summary values are then set as a player would have left them.
    void SaveWith(int slot, const char* scene, const char* title, const char* health, const char* energy) {
        // A real save is written first and then edited, so the file keeps the full record the game
        // writes and differs just in the four values under test.
        p->SaveGame(slot);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(ReadFile(p->SlotPath(slot, false)).c_str()));
        auto level = doc.document_element().child("Level");
        // pugixml ignores set_value on an attribute that does not exist. If the record renames one
        // of these, the value saved by the game stays and the expectation on the window's text
        // fails, not this helper.
        level.attribute("LevelName").set_value(scene);
        level.attribute("LevelTitle").set_value(title);
        doc.document_element().child("Provider").attribute("Health").set_value(health);
        doc.document_element().child("Provider").attribute("Energy").set_value(energy);
        // Main file and reserve get the same text. The broken-file test relies on this: it spoils
        // the main file alone and still expects the edited health from the reserve.
        for (bool reserve : {false, true}) WriteFile(p->SlotPath(slot, reserve), save::ToText(doc));
    }
    // Reads a text below child 1, the part shown for a used slot. A wrong path gives "<missing>",
    // which fails the comparison readably; an object that is found must carry a Text.
    static std::string Shown(Button* b, const char* path) {
        GameObject* g = b->gameObject().GetChild(1)->FindChild(path);
        return g ? g->GetComponent<Text>()->text : "<missing>";
    }
    // Child 1 of a slot button is its filled look and child 2 its empty look. The template must
    // keep this order, because the children are taken by index and not by name.
    static bool Filled(Button* b) { return b->gameObject().GetChild(1)->activeSelf(); }
    static bool Empty(Button* b) { return b->gameObject().GetChild(2)->activeSelf(); }

    Provider* p = nullptr;
    GameObject* canvas = nullptr;
    SaveGameWindow* save = nullptr;
    LoadGameWindow* load = nullptr;
};

TEST_F(SaveWindowTest, SummariesShowWholeHealthTenthsOfEnergyAndTheLevelNameWithoutTitle) {
    // Health is cut, not rounded: 37.9 shows as 37. Energy is divided by ten, so 45 shows as 4.5.
    // The title "none" counts as no title and lets the scene name through.
    SaveWith(2, "Level3", "none", "37.9", "45");
    load->ShowWindow();
    Button* b = load->buttons[2].get();
    EXPECT_TRUE(Filled(b));
    EXPECT_FALSE(Empty(b));
    EXPECT_EQ(Shown(b, "Info/HealthSegment/Count"), "37");
    EXPECT_EQ(Shown(b, "Info/EnergySegment/Count"), "4.5");
    EXPECT_EQ(Shown(b, "Info/Name"), "Level 3");
    EXPECT_FALSE(Shown(b, "Info/Date").empty());

    // The window is still open here. Showing it again reads the slots anew, so the save made in
    // between appears. Energy 50 becomes "5", without a trailing ".0", and a real title wins over
    // the scene name.
    SaveWith(3, "Level3", "The Foundry", "100", "50");
    load->ShowWindow();
    EXPECT_EQ(Shown(load->buttons[3].get(), "Info/Name"), "The Foundry");
    EXPECT_EQ(Shown(load->buttons[3].get(), "Info/EnergySegment/Count"), "5");
}

TEST_F(SaveWindowTest, OnlyTheCheckpointSavedFillsOnlyTheLoadWindowsFirstButton) {
    // Slot 0 has a button in the load window alone, where the button index is the slot number. The
    // save window's three buttons therefore stay empty.
    p->SaveGame(0);
    save->ShowWindow();
    load->ShowWindow();
    for (auto& b : save->buttons) {
        EXPECT_TRUE(Empty(b.get()));
        EXPECT_TRUE(b->interactable) << "every save slot can be written";
    }
    // A load button can be pressed just when its slot holds a save, while the save buttons above
    // stay usable when empty.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Filled(load->buttons[k].get()), k == 0) << k;
        EXPECT_EQ(load->buttons[k]->interactable, k == 0) << k;
    }
    // Slot 2 has no file, so the request is dropped before a slot is remembered: _loadSlot keeps
    // -1, its value for "nothing chosen".
    load->ShowConfirmWindow(2);
    EXPECT_EQ(load->_loadSlot, -1) << "an empty slot asks nothing";
    EXPECT_FALSE(load->confirmWindow->activeSelf());
}

TEST_F(SaveWindowTest, CancellingAnOverwriteLeavesTheFileUntouched) {
    p->credit = 10;
    p->SaveGame(1);
    // The text is taken while the credit is 10. With the credit then raised to 999, a write at a
    // wrong moment would change the file and show up in the comparisons below.
    const std::string before = ReadFile(p->SlotPath(1, false));
    p->credit = 999;
    save->ShowWindow();
    // For a used slot SaveGame just remembers the number in overwriteSlot and opens the question.
    // The write waits for Confirm, and CancelOverwrite puts the number back to -1.
    save->SaveGame(1);
    EXPECT_EQ(save->overwriteSlot, 1);
    EXPECT_TRUE(save->confirmWindow->activeSelf());
    EXPECT_EQ(ReadFile(p->SlotPath(1, false)), before) << "asking writes nothing";
    save->CancelOverwrite();
    EXPECT_EQ(save->overwriteSlot, -1);
    EXPECT_FALSE(save->confirmWindow->activeSelf());
    EXPECT_TRUE(save->gameObject().activeSelf());
    EXPECT_EQ(ReadFile(p->SlotPath(1, false)), before);
    EXPECT_EQ(ReadFile(p->SlotPath(1, true)), before);
    // The credit is still 999, so a Confirm that wrote without a waiting slot would be noticed.
    save->Confirm();  // nothing waits any more
    EXPECT_EQ(ReadFile(p->SlotPath(1, false)), before);
}

TEST_F(SaveWindowTest, OverwritingWithoutAHudSavesThroughTheGameState) {
    p->credit = 10;
    p->SaveGame(3);
    p->credit = 4242;
    // No UI component exists in this scene, so Confirm has no HUD to hand the save to and the
    // Provider writes the slot itself.
    save->ShowWindow();
    save->SaveGame(3);
    save->Confirm();
    EXPECT_NE(ReadFile(p->SlotPath(3, false)).find("Credit=\"4242\""), std::string::npos);
    // A save leaves main file and reserve with identical text, so either can stand in for the
    // other.
    EXPECT_EQ(ReadFile(p->SlotPath(3, false)), ReadFile(p->SlotPath(3, true)));
    EXPECT_FALSE(save->gameObject().activeSelf()) << "closed only once it was saved";
    EXPECT_EQ(save->overwriteSlot, -1);

    // An empty slot is written at once, without a question.
    save->ShowWindow();
    save->SaveGame(2);
    EXPECT_TRUE(p->CheckExistSaveFile(2));
    EXPECT_FALSE(save->gameObject().activeSelf());
}

// A HUD whose save button writes nothing.
struct SilentHud : UI {
    // With this override the slot file stays as it was after the HUD's turn, which is how the
    // window can tell that the save did not happen.
    void ButtonSaveGame(int32_t) override {}
};

TEST_F(SaveWindowTest, AnOverwriteInALevelGoesThroughTheHudAndIsSavedEvenWhenTheHudFails) {
    struct Case {
        bool silent;
        int credit;
    };
    // The first case has a working HUD, the second one that writes nothing. The credits differ so
    // that the second search cannot be met by what the first case saved.
    for (Case c : {Case{false, 31337}, Case{true, 4711}}) {
        SCOPED_TRACE(c.silent);
        // The log outlives a pass of the loop, so it is cleared for the check on the HUD message
        // to see this case's lines alone.
        Log::ClearMemory();
        GameObject* hud = GameObject::Create("HUD");
        if (c.silent)
            hud->AddComponent<SilentHud>();
        else
            hud->AddComponent<UI>();
        Step();
        // The save with credit 1 makes the slot used, which forces the question, and gives an old
        // value that the overwrite has to replace.
        p->credit = 1;
        p->SaveGame(2);
        p->credit = c.credit;
        save->ShowWindow();
        save->SaveGame(2);
        save->Confirm();
        // The message appears just for the silent HUD, yet the new credit is in the file in both
        // cases: the window checks the result and saves again by itself.
        EXPECT_EQ(Log::Contains("the HUD did not write slot 2"), c.silent);
        EXPECT_NE(ReadFile(p->SlotPath(2, false)).find("Credit=\"" + std::to_string(c.credit) + "\""),
                  std::string::npos);
        EXPECT_FALSE(save->gameObject().activeSelf());
        // Removed at once, so the next pass meets its own HUD and not this one.
        Engine::Get().DestroyImmediate(hud);
    }
}

TEST_F(SaveWindowTest, ABrokenMainFileShowsAndLoadsFromItsReserve) {
    SaveWith(1, "Level3", "none", "80", "30");
    // An element opened and not closed is no well-formed XML, so parsing the main file fails and
    // the reader turns to the reserve.
    WriteFile(p->SlotPath(1, false), "<GAME>");  // cut short by a crash
    auto* menuLoad = Content::Instantiate("ui/LoadGameWindow", canvas)->GetComponent<LoadGameWindow>();
    menuLoad->ShowWindow();
    EXPECT_TRUE(Filled(menuLoad->buttons[1].get()));
    EXPECT_EQ(Shown(menuLoad->buttons[1].get(), "Info/HealthSegment/Count"), "80");

    GameObject* panel = GameObject::Create("LoadGame", canvas);
    auto* mm = panel->AddComponent<MainMenuLoadGame>();
    // The children are made in the order title, filled, empty, giving the filled look index 1 and
    // the empty look index 2 as in the window template. The buttons are added in slot order.
    for (int k = 0; k < 4; ++k) {
        GameObject* b = GameObject::Create("Slot" + std::to_string(k), panel);
        mm->loadButtons.emplace_back(b->AddComponent<Button>());
        GameObject::Create("Title", b);
        GameObject::Create("Filled", b);
        GameObject::Create("Empty", b);
    }
    mm->Fill();
    p->credit = 0;
    mm->LoadGame(0);  // empty: nothing happens
    EXPECT_TRUE(Log::Contains("slot 0 holds no save"));
    // Health is set to 1 first, so the 80 expected below can come from nowhere but the loaded
    // record.
    p->hp = 1;
    mm->LoadGame(1);
    EXPECT_EQ(p->loadSlot, 1);
    EXPECT_FLOAT_EQ(p->hp, 80) << "the game state came from the reserve copy";
}

}  // namespace
}  // namespace ash
