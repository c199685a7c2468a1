#include "DevCommand.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <set>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

#include "DevReload.h"
#include "Player.h"
#include "PlayerOptions.h"
#include "SourceWatcher.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/ScriptErrors.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "host/assets/pack/Packer.h"
#include "host/assets/pack/SourceCheck.h"
#include "host/core/AppFacade.h"
#include "host/shell/Modules.h"
#include "host/update/GameManager.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace lumen::player {

namespace {

int Usage(const char* why) {
    std::fprintf(stderr, "lumen: %s\nusage: lumen dev SRC_DIR [--app APP_DIR] [run options]\n", why);
    return 2;
}

// Ctrl-C (or a TERM) ends a dev run like a closed window: the game hears its quit and the
// scratch folder goes.
volatile std::sig_atomic_t gStop = 0;
// Only sets a flag, since little else is allowed inside a signal handler; the frame hook sees it
// and asks the application to quit.
void OnStopSignal(int) { gStop = 1; }

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The files of the tree, relative to it, to tell a changed file from an editor's passing
// temporary (written and renamed away before the repack).
// Scratch folders of dev runs that were killed (SIGKILL skips the clean-up): ours by name and
// owner, and no process of that number is left.
void RemoveStaleScratch(const fs::path& tmp) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(tmp, ec)) {
        std::string name = e.path().filename().string();
        const std::string prefix = "lumen-dev-";
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string digits = name.substr(prefix.size());
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        pid_t pid = static_cast<pid_t>(std::stol(digits));
        struct stat st {};
        if (lstat(e.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) continue;
        if (pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH) continue;
        fs::remove_all(e.path(), ec);
    }
}

// R typed into a text field is a letter, not a restart.
bool TextFieldFocused() {
    auto* events = engine::ui::EventSystem::current();
    auto* selected = events ? events->currentSelectedGameObject() : nullptr;
    auto* field = selected ? selected->GetComponent<engine::ui::InputField>() : nullptr;
    return field && field->isFocused();
}

std::set<std::string> TreeFiles(const fs::path& root) {
    std::set<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file()) out.insert(fs::relative(it->path(), root).generic_string());
    return out;
}

}  // namespace

int DevCommand::Run(int argc, char** argv) {
    std::string src, app;
    PlayerOptions options;
    options.command = "run";
    try {
        for (int i = 2; i < argc; ++i) {
            std::string a = argv[i];
            if (a == "--app" && i + 1 < argc) {
                app = argv[++i];
            } else if (PlayerOptions::ParseRunOption(options, argc, argv, i)) {
            } else if (!a.empty() && a[0] == '-') {
                return Usage(("unknown option '" + a + "'").c_str());
            } else if (src.empty()) {
                src = a;
            } else {
                return Usage(("unexpected argument '" + a + "'").c_str());
            }
        }
    } catch (const std::invalid_argument& e) {
        return Usage(e.what());
    }
    if (src.empty()) return Usage("dev needs the game's source tree");
    // The layout lumen new writes (and the sample has): src/ beside app/.
    if (app.empty()) app = (fs::path(src).lexically_normal().parent_path() / "app").string();
    if (!fs::is_regular_file(fs::path(app) / "app.json"))
        return Usage(("no application package at " + app + " (give it with --app APP_DIR)").c_str());

    // A scratch folder per run: the packed server, a copy of the package, and (unless --data)
    // the game's data, so a dev run never touches the real ones.
    RemoveStaleScratch(fs::temp_directory_path());
    fs::path scratch = fs::temp_directory_path() / ("lumen-dev-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(scratch, ec);
    fs::create_directories(scratch);
    struct Cleanup {
        fs::path dir;
        ~Cleanup() {
            std::error_code e;
            fs::remove_all(dir, e);
        }
    } cleanup{scratch};
    fs::copy(app, scratch / "app", fs::copy_options::recursive);
    if (options.dataDir.empty()) options.dataDir = (scratch / "data").string();
    options.appDir = (scratch / "app").string();
    options.realClock = true;

    RegisterAllModules();
    pack::PackOptions pack;
    pack.source = src;
    pack.out = (scratch / "server").string();
    pack.app = options.appDir;
    pack.progress = nullptr;
    pack.checkTypes = true;
    try {
        pack::Packer::Run(pack);
    } catch (const pack::PackErrors& e) {
        for (const auto& p : e.problems()) std::fprintf(stderr, "lumen dev: %s\n", p.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lumen dev: %s\n", e.what());
        return 1;
    }

    std::unique_ptr<SourceWatcher> watcher;
    try {
        watcher = std::make_unique<SourceWatcher>(src);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lumen dev: %s\n", e.what());
        return 1;
    }
    std::set<std::string> pending;
    std::set<std::string> packedFiles = TreeFiles(src);
    Clock::time_point lastChange{}, firstChange{};
    Player player(options);
    std::signal(SIGINT, &OnStopSignal);
    std::signal(SIGTERM, &OnStopSignal);
    // The reload that waits for its first frame to be shown before it is reported: the line
    // marks the moment the developer sees the change.
    std::string reloaded;
    Clock::time_point reloadStarted{};
    auto restart = [&](const std::string& line) {
        auto* game = AppFacade::Instance()->GetManager<GameManager>();
        if (!game) {
            engine::Debug::LogWarning("lumen dev: the game has no pipeline manager to restart yet");
            return;
        }
        engine::Debug::Log(line + "; restarting at frame " + std::to_string(engine::Runtime::Current().frameCount()));
        // The restarted game shows its own errors, not the ones of the code it replaces.
        player.DismissErrorPanel();
        game->ExitGame();
    };
    player.SetFrameHook([&] {
        if (gStop) {
            engine::Application::Quit(0);
            return;
        }
        if (!reloaded.empty()) {
            engine::Debug::Log("lumen dev: " + reloaded + " reloaded in place; shown " +
                               std::to_string(static_cast<int>(MsSince(reloadStarted))) + " ms after the change, at frame " +
                               std::to_string(engine::Runtime::Current().frameCount()));
            reloaded.clear();
        }
        if (engine::input::Input::GetKeyDown("r") && !TextFieldFocused()) {
            restart("lumen dev: R pressed");
            return;
        }
        for (auto& f : watcher->Poll()) {
            if (pending.empty()) firstChange = Clock::now();
            pending.insert(f);
            lastChange = Clock::now();
        }
        if (pending.empty() || MsSince(lastChange) < QUIET_MS) return;
        std::set<std::string> now = TreeFiles(src);
        std::string what;
        std::vector<std::string> changed;
        for (const auto& f : pending)
            if (now.count(f) || packedFiles.count(f)) {
                what += (what.empty() ? "" : ", ") + f;
                changed.push_back(f);
            }
        pending.clear();
        if (what.empty()) return;
        auto started = Clock::now();
        try {
            pack::Packer::Run(pack);
        } catch (const std::exception& e) {
            // Shown over the game; the running game stays as it was.
            engine::ScriptErrors::Report("lumen dev: " + what + " changed, but the game does not pack:\n" + e.what());
            return;
        }
        packedFiles = std::move(now);
        std::string line =
            "lumen dev: " + what + " changed; repacked in " + std::to_string(static_cast<int>(MsSince(started))) + " ms";
        std::string why = DevReload::WhyRestart(changed, src);
        if (why.empty()) {
            // A panel the old code left is for code that is gone.
            player.DismissErrorPanel();
            why = DevReload::Apply(pack.out, changed);
            if (why.empty()) {
                reloaded = what;
                reloadStarted = firstChange;
                return;
            }
            line += "; the reload in place failed: " + why;
        } else {
            line += "; " + why;
        }
        restart(line);
    });
    return player.Run();
}

}  // namespace lumen::player
