/*
 * Turns scene files into the running scene, a slice per frame or in one go. A queued request
 * becomes a SceneLoader that SceneLoadSystem steps at frame begin; the Now calls step a loader of
 * their own to its end. The loader builds into a detached Scene, runs the phase jobs on it and
 * only then hands it to the engine. Caller and loader share the AsyncOperation, which can outlive
 * the loader. Phases must be registered before a load parses its file, because the loader takes
 * its own copy of them then.
 */
#include "platform/content/SceneManager.h"

#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <filesystem>

namespace ash {

namespace {

struct PhaseEntry {
    std::string name;
    int order;
    SceneManager::Phase start;
};

// A function-local static exists from its first use, so phases can be registered from static
// initialisers in other files, whatever order those run in.
std::vector<PhaseEntry>& Phases() {
    static std::vector<PhaseEntry> p;
    return p;
}

int g_batch = 64;

// Reads the list once per path and rereads it only when the asset path changes. The path is
// remembered before reading, so a missing or broken file is logged once, not at each lookup. If an
// entry is not a string, the names before it stay in the list.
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

// One scene being built over frames, with the jobs of its load phases.
struct SceneLoader {
    enum class Stage { Parse, Build, Phases, Ready, Finished };
    std::shared_ptr<AsyncOperation> op;
    std::string name, file;
    int buildIndex = -1;
    nlohmann::json data;
    bool givenData = false;  // the scene's description came with the load instead of from its file
    std::unique_ptr<Scene> scene;
    Stage stage = Stage::Parse;
    // Index of the next object to build; it carries the position from one batch to the next.
    size_t next = 0;
    size_t phase = 0;
    std::vector<PhaseEntry> phases;
    // The jobs of the phases run so far; the last one belongs to the running phase once it is made.
    std::vector<std::unique_ptr<LoadJob>> jobs;
    bool phaseStarted = false;
    bool advancing = false;  // a job is stepping: an abandon waits until it returns

    SceneLoader() = default;
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;
    ~SceneLoader() { Release(); }

    void Init(std::string_view n) {
        op = std::make_shared<AsyncOperation>();
        op->scene_ = std::string(n);
        name = std::string(n);
    }

    // The load ends without its scene going live.
    void Release() {
        // The jobs are moved out first, so a second Release finds none and no job is cancelled
        // twice. Cancel runs while the scene still exists, but the jobs are destroyed when
        // `dropped` goes out of scope, after the scene: a job's destructor must not touch the
        // scene.
        auto dropped = std::move(jobs);
        for (auto& j : dropped)
            if (j) j->Cancel();
        scene.reset();
    }

    void Fail(const std::string& e) {
        Log::Error("scene '{}' not loaded: {}", name, e);
        End(e);
    }

    // Another load replaced this one, or the engine stopped.
    void Abandon(const std::string& why) {
        if (stage == Stage::Finished) return;
        Log::Warn("scene load of '{}' abandoned: {}", name, why);
        End("abandoned: " + why);
    }

    // Settles the operation for whoever holds it. `e` must not be empty, since failed() only tests
    // the text. While a job is stepping, its job and scene must survive the call, so Advance does
    // the release afterwards.
    void End(const std::string& e) {
        op->error_ = e;
        op->done_ = true;
        stage = Stage::Finished;
        if (!advancing) Release();
    }

    // Runs `f`, turning an exception thrown from data or a phase into a failed load.
    template <class F>
    bool Guarded(const char* what, F&& f) {
        // True only means that nothing was thrown: `f` may have called Fail itself or had the load
        // abandoned, so the stage still has to be checked. When the load has already ended, the
        // first reason is kept over the exception's.
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            if (stage != Stage::Finished) Fail(file + ": " + what + ": " + e.what());
        } catch (...) {
            if (stage != Stage::Finished) Fail(file + ": " + what + ": unknown error");
        }
        return false;
    }

    // Advances one frame's worth of work; `all` runs to the end.
    void Advance(bool all) {
        // Without `all`, one pass does one stage, batch or job step; only Ready is entered in the
        // same frame it is reached. With 130 objects, batches of 64 and one phase that finishes in
        // one step, frame 1 parses, 2 to 4 build, 5 runs the phase and 6 activates.
        do {
            switch (stage) {
                case Stage::Parse: {
                    if (!givenData) {
                        auto text = files::ReadAll(file);
                        if (!text) return Fail(file + ": no such scene file");
                        try {
                            data = nlohmann::json::parse(*text);
                        } catch (const nlohmann::json::parse_error& e) {
                            return Fail(file + ": " + e.what());
                        }
                    }
                    if (!data.is_object()) return Fail(file + ": a scene file is a JSON object");
                    scene = std::make_unique<Scene>(name, buildIndex);
                    phases = Phases();
                    // The stable sort keeps phases of equal `order` in the sequence they were
                    // registered.
                    std::stable_sort(phases.begin(), phases.end(),
                                     [](auto& a, auto& b) { return a.order < b.order; });
                    stage = Stage::Build;
                    op->progress_ = 0.05f;
                    break;
                }
                case Stage::Build:
                    if (!Guarded("building objects", [&] { BuildObjects(all); })) return;
                    break;
                case Stage::Phases: {
                    if (phase >= phases.size()) {
                        stage = Stage::Ready;
                        break;
                    }
                    const std::string what = "load phase '" + phases[phase].name + "'";
                    // Made anew for each step, so a job has to set `progress` every time; a value
                    // from the frame before is not kept.
                    SceneBuild b{*scene, data, file, {}, 0};
                    bool finished = false;
                    advancing = true;
                    bool ok = Guarded(what.c_str(), [&] {
                        if (!phaseStarted) {
                            // A null job is stored too: each started phase adds exactly one entry,
                            // which keeps jobs.back() the job of the running phase.
                            jobs.push_back(phases[phase].start(b));
                            phaseStarted = true;
                        }
                        // No job means the phase is done. An error set while making the job skips
                        // Step, and the check below fails the load.
                        finished = !jobs.back() || (b.error.empty() && jobs.back()->Step(b));
                    });
                    advancing = false;
                    if (ok && stage != Stage::Finished && !b.error.empty()) Fail(b.error);
                    // Covers an exception, a `b.error` and a load abandoned from inside the step.
                    // End held back the release while `advancing` was set, so it is done here.
                    if (stage == Stage::Finished) {
                        Release();
                        return;
                    }
                    float within = finished ? 1.f : std::clamp(b.progress, 0.f, 1.f);
                    // Phases share the stretch from 0.5 to 0.9 equally: halfway through the first
                    // of two gives 0.5 + 0.4 * 0.5 / 2 = 0.6.
                    op->progress_ = 0.5f + 0.4f * (float(phase) + within) / float(phases.size());
                    if (finished) {
                        ++phase;
                        phaseStarted = false;
                    }
                    break;
                }
                case Stage::Ready: {
                    op->progress_ = 0.9f;
                    // Asked again each frame, so the caller can allow activation later. An
                    // immediate load does not wait for it.
                    if (!op->allowSceneActivation && !all) return;
                    bool ok = Guarded("activation", [&] {
                        for (auto& j : jobs)
                            if (j) j->Activate();
                    });
                    if (!ok) return;
                    // Activated jobs are dropped without Cancel, and the load is marked finished
                    // before the scene is swapped. An Abandon that arrives during the swap then
                    // returns at once.
                    jobs.clear();
                    op->progress_ = 1.f;
                    op->done_ = true;
                    stage = Stage::Finished;
                    Engine::Get().ReplaceActiveScene(std::move(scene));
                    return;
                }
                case Stage::Finished:
                    return;
            }
        } while (all || stage == Stage::Ready);
    }

    void BuildObjects(bool all) {
        const auto& objs = data.contains("objects") ? data["objects"] : nlohmann::json::array();
        if (!objs.is_array()) return Fail(file + ": 'objects' must be a list");
        // 150 objects in batches of 64 end at 64, 128 and 150.
        size_t end = all ? objs.size() : std::min(objs.size(), next + static_cast<size_t>(g_batch));
        for (; next < end; ++next) {
            std::string err;
            auto go = Content::BuildNode(objs[next], file, "objects[" + std::to_string(next) + "]", err);
            if (!go) return Fail(err);
            // Without a scene only the relative paths are resolved. Paths from the scene root wait
            // for the second pass below, as they may name objects that are not built yet.
            if (!Content::ResolveReferences(*go, nullptr, err))
                return Fail(file + ": objects[" + std::to_string(next) + "]: " + err);
            scene->AddRoot(std::move(go));
        }
        // Objects fill the stretch from 0.05 to 0.5: 64 of 128 built gives 0.275. An empty list
        // counts as complete, which also avoids dividing by zero.
        op->progress_ = 0.05f + 0.45f * (objs.empty() ? 1.f : float(next) / float(objs.size()));
        if (next >= objs.size()) {
            for (size_t i = 0; i < scene->rootCount(); ++i) {
                std::string err;
                if (!Content::ResolveReferences(*scene->GetRoot(i), scene.get(), err))
                    return Fail(file + ": " + scene->GetRoot(i)->name + ": " + err);
            }
            stage = Stage::Phases;
        }
    }
};

namespace {

// Runs scene loads at the start of frames, before anything updates.
class SceneLoadSystem : public EngineSystem {
  public:
    // The cached templates were built from this engine's asset folder: they go when it stops (the
    // next engine may read another folder). A load still running is dropped with its jobs.
    ~SceneLoadSystem() override {
        // Settles the operation before the loader goes, so code that still holds it does not wait
        // for isDone() forever.
        if (loader) loader->Abandon("the engine stopped");
        loader.reset();
        Content::ClearCache();
    }
    const char* name() const override { return "scenes"; }
    int order() const override { return -100; }
    void FrameBegin() override {
        if (!loader) return;
        // The copy keeps this loader alive when a phase queues another load and overwrites the
        // member. The comparison below then leaves the new load in place for the next frame.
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

// Never returns null. A name that is not a plain file name inside the scenes folder gives a loader
// that is already Finished and failed, which callers must check before advancing it.
std::shared_ptr<SceneLoader> MakeLoader(std::string_view name) {
    auto l = std::make_shared<SceneLoader>();
    l->Init(name);
    std::string error;
    l->file = files::IsSafeFileName(name)
                  ? files::PathInside(Content::AssetPath("scenes"), std::string(name) + ".json", error)
                  : std::string();
    if (l->file.empty()) {
        l->Fail("'" + std::string(name) + "' is not a scene name" + (error.empty() ? "" : ": " + error));
        return l;
    }
    l->buildIndex = SceneManager::GetBuildIndexByName(name);
    return l;
}

std::shared_ptr<AsyncOperation> Queue(std::string_view name, bool immediate) {
    auto l = MakeLoader(name);
    // A bad name returns before the load in progress is touched. A missing file only shows at the
    // parse stage, after that load has been replaced.
    if (l->stage == SceneLoader::Stage::Finished) return l->op;
    SceneLoadSystem* s = System();
    if (!s) {
        l->Fail("no engine is running");
        return l->op;
    }
    if (s->loader) s->loader->Abandon("replaced by a load of '" + std::string(name) + "'");
    s->loader = l;
    s->immediate = immediate;
    return l->op;
}

}  // namespace

bool SceneManager::HasScene(std::string_view name) {
    if (!files::IsSafeFileName(name)) return false;
    std::string error;
    std::string file = files::PathInside(Content::AssetPath("scenes"), std::string(name) + ".json", error);
    // With an error code, a file system fault reads as "no such scene" instead of throwing.
    std::error_code ec;
    return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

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
        // This loader only serves to log the fault and fill the operation, which lives on through
        // the shared pointer.
        SceneLoader l;
        l.Init("#" + std::to_string(buildIndex));
        l.Fail("no scene at build index " + std::to_string(buildIndex));
        return l.op;
    }
    return LoadSceneAsync(n);
}

bool SceneManager::LoadSceneNow(std::string_view name, std::string* error) {
    // This load changes the scene before a load still running would: that one is pointless now.
    if (SceneLoadSystem* s = System(); s && s->loader)
        s->loader->Abandon("the scene '" + std::string(name) + "' was loaded at once");
    auto l = MakeLoader(name);
    // The loader is never given to the system, so the whole load happens inside this call.
    if (l->stage != SceneLoader::Stage::Finished) l->Advance(true);
    if (error) *error = l->op->error_;
    return !l->op->failed();
}

bool SceneManager::LoadSceneNowFromData(std::string_view name, nlohmann::json data, std::string* error) {
    if (SceneLoadSystem* s = System(); s && s->loader)
        s->loader->Abandon("the scene '" + std::string(name) + "' was loaded at once");
    auto l = MakeLoader(name);
    if (l->stage != SceneLoader::Stage::Finished) {
        // There is no file to read here; this text takes the path's place in error messages.
        l->file = "scene '" + std::string(name) + "'";
        l->data = std::move(data);
        l->givenData = true;
        l->Advance(true);
    }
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

// A name listed twice gives its first index.
int SceneManager::GetBuildIndexByName(std::string_view name) {
    auto& l = BuildList();
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i] == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::AddLoadPhase(std::string name, int order, Phase start) {
    Phases().push_back({std::move(name), order, std::move(start)});
}

void SceneManager::SetBatchSize(int objects) {
    // At least one object per batch: with zero, a load that has objects would never get past the
    // build stage.
    g_batch = std::max(1, objects);
}

}  // namespace ash
