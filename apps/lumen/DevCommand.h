// lumen: `lumen dev SRC_DIR [--app APP_DIR] [run options]`: the edit-and-see loop. Packs the
// source tree into a scratch server folder, plays the game from there over file:// through the
// real update pipeline, watches the tree, and on every saved change repacks and reloads the
// changed scripts and bundles in place, keeping the game's state (DevReload). A change a reload
// cannot take (main.lua, the build settings, a removed file), a reload that fails, and the R key
// restart the game in the same process instead (GameManager.ExitGame, the restart the scripts
// use), keeping the window. A change that does not pack shows its problems over the game and
// changes nothing.
#pragma once

namespace lumen::player {

class DevCommand {
public:
    // argv[1] is "dev". Answers the process exit code.
    static int Run(int argc, char** argv);

    // A burst of saves (an editor writing a file and its backup) is packed once: the repack
    // waits until the tree has been quiet this long.
    static constexpr int QUIET_MS = 30;
};

}  // namespace lumen::player
