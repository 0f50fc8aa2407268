#include "platform/content/SceneManager.h"

#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace ash {

namespace {

struct PhaseEntry {
    std::string name;
    int order;
    SceneManager::Phase step;
};

std::vector<PhaseEntry>& Phases() {
    static std::vector<PhaseEntry> p;
    return p;
}

int g_batch = 64;

std::vector<std::string>& BuildList() {
    static std::vector<std::string> list;
    static std::string loadedFrom;
    std::string file = Content::AssetPath("scenes/build.json");
    if (loadedFrom != file) {
        loadedFrom = file;
        list.clear();
        auto text = files::ReadAll(file);
        if (!text) {
            Log::Error("{}: the scene build list is missing", file);
        } else {
            try {
                auto j = nlohmann::json::parse(*text);
                for (auto& s : j.at("scenes")) list.push_back(s.get<std::string>());
            } catch (const std::exception& e) {
                Log::Error("{}: {}", file, e.what());
            }
        }
    }
    return list;
}

}  // namespace

// One scene being built over frames.
struct SceneLoader {
    enum class Stage { Parse, Build, Phases, Ready, Finished };
    std::shared_ptr<AsyncOperation> op;
    std::string name, file;
    int buildIndex = -1;
    nlohmann::json data;
    std::unique_ptr<Scene> scene;
    Stage stage = Stage::Parse;
    size_t next = 0;
    size_t phase = 0;
    std::vector<PhaseEntry> phases;

    void Init(std::string_view n) {
        op = std::make_shared<AsyncOperation>();
        op->scene_ = std::string(n);
        name = std::string(n);
    }

    void Fail(const std::string& e) {
        op->error_ = e;
        op->done_ = true;
        stage = Stage::Finished;
        scene.reset();
        Log::Error("scene '{}' not loaded: {}", name, e);
    }

    // Advances one frame's worth of work; `all` runs to the end.
    void Advance(bool all) {
        do {
            switch (stage) {
                case Stage::Parse: {
                    auto text = files::ReadAll(file);
                    if (!text) return Fail(file + ": no such scene file");
                    try {
                        data = nlohmann::json::parse(*text);
                    } catch (const nlohmann::json::parse_error& e) {
                        return Fail(file + ": " + e.what());
                    }
                    if (!data.is_object()) return Fail(file + ": a scene file is a JSON object");
                    scene = std::make_unique<Scene>(name, buildIndex);
                    phases = Phases();
                    std::stable_sort(phases.begin(), phases.end(),
                                     [](auto& a, auto& b) { return a.order < b.order; });
                    stage = Stage::Build;
                    op->progress_ = 0.05f;
                    break;
                }
                case Stage::Build: {
                    const auto& objs = data.contains("objects") ? data["objects"] : nlohmann::json::array();
                    if (!objs.is_array()) return Fail(file + ": 'objects' must be a list");
                    size_t end =
                        all ? objs.size() : std::min(objs.size(), next + static_cast<size_t>(g_batch));
                    for (; next < end; ++next) {
                        std::string err;
                        auto go = Content::BuildNode(objs[next], file,
                                                     "objects[" + std::to_string(next) + "]", err);
                        if (!go) return Fail(err);
                        if (!Content::ResolveReferences(*go, nullptr, err))
                            return Fail(file + ": objects[" + std::to_string(next) + "]: " + err);
                        scene->AddRoot(std::move(go));
                    }
                    op->progress_ = 0.05f + 0.45f * (objs.empty() ? 1.f : float(next) / float(objs.size()));
                    if (next >= objs.size()) {
                        for (size_t i = 0; i < scene->rootCount(); ++i) {
                            std::string err;
                            if (!Content::ResolveReferences(*scene->GetRoot(i), scene.get(), err))
                                return Fail(file + ": " + scene->GetRoot(i)->name + ": " + err);
                        }
                        stage = Stage::Phases;
                    }
                    break;
                }
                case Stage::Phases: {
                    if (phase >= phases.size()) {
                        stage = Stage::Ready;
                        break;
                    }
                    SceneBuild b{*scene, data, file, {}, 0};
                    bool finished = phases[phase].step(b);
                    if (!b.error.empty()) return Fail(b.error);
                    float within = finished ? 1.f : std::clamp(b.progress, 0.f, 1.f);
                    op->progress_ = 0.5f + 0.4f * (float(phase) + within) / float(phases.size());
                    if (finished) ++phase;
                    break;
                }
                case Stage::Ready:
                    op->progress_ = 0.9f;
                    if (!op->allowSceneActivation && !all) return;
                    Engine::Get().ReplaceActiveScene(std::move(scene));
                    op->progress_ = 1.f;
                    op->done_ = true;
                    stage = Stage::Finished;
                    return;
                case Stage::Finished:
                    return;
            }
        } while (all || stage == Stage::Ready);
    }
};

namespace {

// Runs scene loads at the start of frames, before anything updates.
class SceneLoadSystem : public EngineSystem {
  public:
    SceneLoadSystem() { Content::ClearCache(); }
    const char* name() const override { return "scenes"; }
    int order() const override { return -100; }
    void FrameBegin() override {
        if (!loader) return;
        auto current = loader;  // a phase may start another load
        current->Advance(immediate);
        if (current->stage == SceneLoader::Stage::Finished && loader == current) loader.reset();
    }
    std::shared_ptr<SceneLoader> loader;
    bool immediate = false;
};

[[maybe_unused]] const bool kRegistered =
    (Engine::RegisterSystemFactory([](Engine&) { return std::make_unique<SceneLoadSystem>(); }), true);

SceneLoadSystem* System() {
    return Engine::Current() ? Engine::Get().GetSystem<SceneLoadSystem>() : nullptr;
}

std::shared_ptr<SceneLoader> MakeLoader(std::string_view name) {
    auto l = std::make_shared<SceneLoader>();
    l->Init(name);
    if (!files::IsSafeFileName(name)) {
        l->Fail("'" + std::string(name) + "' is not a scene name");
        return l;
    }
    l->file = Content::AssetPath("scenes/" + std::string(name) + ".json");
    l->buildIndex = SceneManager::GetBuildIndexByName(name);
    return l;
}

std::shared_ptr<AsyncOperation> Queue(std::string_view name, bool immediate) {
    auto l = MakeLoader(name);
    if (l->stage == SceneLoader::Stage::Finished) return l->op;
    SceneLoadSystem* s = System();
    if (!s) {
        l->Fail("no engine is running");
        return l->op;
    }
    if (s->loader && !s->loader->op->isDone())
        Log::Warn("scene load of '{}' replaced by '{}'", s->loader->name, name);
    s->loader = l;
    s->immediate = immediate;
    return l->op;
}

}  // namespace

void SceneManager::LoadScene(std::string_view name) {
    Queue(name, true);
}

void SceneManager::LoadScene(int buildIndex) {
    std::string n = GetSceneNameByBuildIndex(buildIndex);
    if (n.empty()) {
        Log::Error("no scene at build index {}", buildIndex);
        return;
    }
    LoadScene(n);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    return Queue(name, false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    std::string n = GetSceneNameByBuildIndex(buildIndex);
    if (n.empty()) {
        SceneLoader l;
        l.Init("#" + std::to_string(buildIndex));
        l.Fail("no scene at build index " + std::to_string(buildIndex));
        return l.op;
    }
    return LoadSceneAsync(n);
}

bool SceneManager::LoadSceneNow(std::string_view name, std::string* error) {
    auto l = MakeLoader(name);
    if (l->stage != SceneLoader::Stage::Finished) l->Advance(true);
    if (error) *error = l->op->error_;
    return !l->op->failed();
}

Scene& SceneManager::GetActiveScene() {
    return Engine::Get().activeScene();
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(BuildList().size());
}

std::string SceneManager::GetSceneNameByBuildIndex(int index) {
    auto& l = BuildList();
    return index >= 0 && index < static_cast<int>(l.size()) ? l[index] : std::string();
}

int SceneManager::GetBuildIndexByName(std::string_view name) {
    auto& l = BuildList();
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i] == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::AddLoadPhase(std::string name, int order, Phase step) {
    Phases().push_back({std::move(name), order, std::move(step)});
}

void SceneManager::SetBatchSize(int objects) {
    g_batch = std::max(1, objects);
}

}  // namespace ash
