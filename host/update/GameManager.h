// update: the resource update pipeline. GameManager loads the server configuration, unpacks the
// packaged archive on the first start of a version, compares the version lists, downloads what
// changed and sends "Startup"; the scripts start the patch check later. Every stage reports to
// the progress view through "UpdateProgress".
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Co.h"
#include "host/core/Manager.h"
#include "host/core/PreloadViewData.h"
#include "host/update/PatchAction.h"
#include "host/update/detail/OrderedMap.h"

namespace engine::net {
class TransferQueue;
class WebRequest;
}  // namespace engine::net

namespace lumen {

class FolderLock;
class UpdateSession;

// A decoded version list: name -> MD5 digest and name -> size, in the list's order.
using VersionDigests = OrderedMap<std::string>;
using VersionSizes = OrderedMap<uint64_t>;

class GameManager : public Manager {
public:
    // The user agreed to the download; never cleared.
    bool downloadflag = false;

    // The pipeline's staged tasks, each running the next as a nested task (the order is the
    // stage table's, in GameManagerStages.cpp).
    engine::Co LoadConfig();
    engine::Co ExtractFile();
    engine::Co CheckVersion();

    // The answer of the download question: 1 agrees, anything else quits the application.
    void DownLoadAbCon(int flag);
    // Ends the pipeline: "Startup", then "Restart" while a command is registered under it.
    void UpdateComplete();
    // Stores the label and the progress (limited to 0..1) in the one progress record and sends
    // it with "UpdateProgress".
    void UpdateView(const std::string& label, float progress);
    const std::shared_ptr<PreloadViewData>& viewData() const { return mViewData; }

    // Leaves the running game without ending the process: reloads the first scene, rebuilds the
    // script state, the UI layers and the bundles, and runs the pipeline again.
    void ExitGame();
    // Runs once per ExitGame: unsubscribes itself and starts RestartGame.
    void OnSceneLoaded(int sceneIndex);
    engine::Co RestartGame();

    // Patch check: a new listener table, then the background download of the patch list. A
    // check started while one runs joins it: it ends when that one ends, and the listeners added
    // to the new table hear of the files that one stores from then on.
    void CheckPatch();
    engine::Co CheckPatchVersion();
    // Ignored until the first CheckPatch.
    void AddPatchEvent(const std::string& name, const PatchAction& action);
    // Removes the first entry equal to `action`, at most one.
    void RemovePatchEvent(const std::string& name, const PatchAction& action);
    // Calls the name's listeners from the last added to the first.
    void InvokePatchEvent(const std::string& name);
    void UpdatePatchComplete();

    // A version list or configuration text longer than this counts as a failed transfer.
    static constexpr uint64_t MAX_LIST_BYTES = 4 * 1024 * 1024;
    // How far past the size its list gives a file may run before its transfer is stopped.
    static constexpr uint64_t DOWNLOAD_SLACK_BYTES = 4 * 1024;
    // The limit of a file its list gives no size for.
    static constexpr uint64_t MAX_UNSIZED_DOWNLOAD_BYTES = 256 * 1024 * 1024;

    // The server configuration's key for how many files the version and patch checks fetch at
    // once, ahead of the file whose turn it is (they are still stored and logged one by one in
    // list order). Missing, 0 or not a whole number: the default; otherwise held to the bounds.
    // Missing, the checks start at the default and take more, up to the most, while each step up
    // raises the rate (a link of long round trips).
    static inline const std::string DOWNLOAD_CONCURRENCY_KEY = "DOWNLOAD_CONCURRENCY";
    static constexpr int DEFAULT_DOWNLOAD_CONCURRENCY = 6;
    static constexpr int MIN_DOWNLOAD_CONCURRENCY = 1;
    static constexpr int MAX_DOWNLOAD_CONCURRENCY = 16;
    // The value of DOWNLOAD_CONCURRENCY_KEY in the settings store, as the checks use it.
    static int DownloadConcurrency();

    // Adds the lines "name|md5|size" of a list to the maps; a size that is not an unsigned number
    // throws std::invalid_argument.
    static void DecodeVersionFile(const std::string& content, VersionDigests& dict, VersionSizes& size);
    // Appends to `files` every remote name whose cached file is missing or differs, deleting the
    // differing ones; the files it must hash are hashed on several threads. Script bundles of the other word size are left
    // out. Names that would leave the cache folder are appended without touching the disk: callers refuse them.
    static void CompareVersionFile(const VersionDigests& local, const VersionDigests& remote,
                                   std::vector<std::string>& files);
    // What a local list may vouch for: the files last written no later than the list was. A file
    // written after it, by an update whose list never came, is hashed, and its path noted, to be
    // flushed before a list vouches for it.
    struct LocalListTrust {
        std::optional<std::filesystem::file_time_type> written;  // none: the list vouches for nothing
        std::vector<std::string> hashed;
    };
    static void CompareVersionFile(const VersionDigests& local, const VersionDigests& remote,
                                   std::vector<std::string>& files, LocalListTrust& trust);
    // "lua32" or "lua64": the prefix this process's script bundles are named with.
    static std::string ScriptBundlePrefix();

protected:
    // The creation step: the progress record, the main object kept across scenes, the start of
    // the configuration load (and, on a first start, of the unpacking beside it).
    void Awake() override;
    void OnDestroy() override;

private:
    // The stages of the pipeline in their order; each body says how it ended, and RunStage, the
    // one driver, runs the next stage as a nested task, or retries the stage as a new task.
    enum class Stage { Config, Extract, Version, Complete };
    enum class StageEnd { Next, Retry, Stop };
    struct StageRow {
        Stage stage;
        engine::Co (GameManager::*body)(StageEnd& end);
        double retrySeconds;
    };
    static const StageRow& Row(Stage stage);
    engine::Co RunStage(Stage stage);
    engine::Co ConfigStage(StageEnd& end);
    engine::Co ExtractStage(StageEnd& end);
    engine::Co VersionStage(StageEnd& end);
    engine::Co CompleteStage(StageEnd& end);

    // The downloads of a session's names: transfers run ahead of the files' turns; each frame
    // stores every file, in list order, whose transfer has ended since, and logs its line when
    // its turn comes. A version check stops at the first file that fails (`stopped`), a patch
    // check skips it.
    engine::Co FetchFiles(UpdateSession& session, bool& stopped);
    // Commits the session's list on its thread and waits for it.
    engine::Co CommitList(UpdateSession& session);
    // The unpacking of the packaged archive into an emptied cache folder, on the thread manager's
    // worker. The first start of a version begins it as the manager is made, beside the
    // configuration's request; the extraction stage then only waits for it.
    // Its files are read by the version check as soon as they are written, and flushed to disk
    // meanwhile; the extraction marker waits for the flush (RecordExtraction).
    struct Extraction;
    std::shared_ptr<Extraction> StartExtraction();
    void StartFirstExtraction();
    // Unpacking holds the cache folder's FolderLock, as update sessions do, against another
    // player on the same data folder; once taken, the preferences are read again, since that
    // player may have unpacked meanwhile. False while another holds it.
    bool LockForExtraction();
    // The marker is on disk before the lock goes.
    void ReleaseExtractionLock();
    engine::Co RecordExtraction();
    // Sends the version list's request while the archive unpacks; the version check takes it.
    void RequestListAhead();
    // A manager that goes away still records an unpacking whose files are about to be on disk.
    void RecordExtractionBeforeEnd();
    static std::string PackagedArchiveName();
    // A first start's unpacking whose marker waits for its files to reach the disk holds the
    // folder's lock on: a session of this manager takes the hold over for its run and gives it
    // back at its end if the marker is still to come, so that another player never finds the
    // folder free and unmarked, and this player's own checks never wait for it.
    struct FlushHold {
        FlushHold(GameManager& manager, UpdateSession& session);
        ~FlushHold();
        FlushHold(const FlushHold&) = delete;
        FlushHold& operator=(const FlushHold&) = delete;
        GameManager& manager;
        UpdateSession& session;
    };
    // Waits while another session holds the cache folder, then takes it.
    engine::Co ClaimFolder(UpdateSession& session);
    // Stops the running patch checks, at once or at their next step, before a restart touches
    // the cache: their transfers are cancelled and their temporary files removed.
    void CancelSessions();

    // Milliseconds since 1970 for "?r=", strictly newer on every call so that a retry made
    // within the same millisecond still differs.
    static int64_t NextStamp();
    // Why a fetched file cannot be stored: the transfer's error, or a digest other than the one
    // the list promises. Empty when it can be stored.
    static std::string FetchError(const engine::net::WebRequest& request, const std::string& expectedMd5);
    // The same for a download (StartDownload) whose temporary file's digest the download queue
    // took (`fileMd5`, DownloadQueue::HeadMd5; none only for a failed transfer).
    static std::string FetchFileError(const engine::net::WebRequest& request, const std::string& expectedMd5,
                                      const std::string* fileMd5);
    // Sends a download of `url` into a temporary file of its own beside `target`, limited to the
    // listed size, within the limit of `transfers`. The file is not flushed to disk on its own:
    // the session flushes all it stored before it writes the list that vouches for them.
    static std::shared_ptr<engine::net::WebRequest> StartDownload(
        const std::string& url, const std::string& target, const uint64_t* listedSize,
        const std::shared_ptr<engine::net::TransferQueue>& transfers);
    // Renames a checked download into place; answers an error text when it cannot.
    static std::string StoreDownload(const engine::net::WebRequest& request, const std::string& target);
    // Removes the temporary file of a failed download.
    static void DiscardDownload(const engine::net::WebRequest& request);
    // Removes the temporary files a killed run left in the cache folder.
    static void RemoveLeftoverTemporaryFiles(const std::string& cache);
    // Asks whether to download `text`'s amount; the answer comes to DownLoadAbCon.
    void AskToDownload(const std::string& text);

    std::shared_ptr<PreloadViewData> mViewData;
    std::shared_ptr<Extraction> mExtraction;  // begun early, until the extraction stage takes it
    std::shared_ptr<FolderLock> mExtractionLock;
    std::shared_ptr<Extraction> mUnflushed;                   // unpacked, its marker not yet written
    std::shared_ptr<engine::net::WebRequest> mListAhead;      // the version list, asked for early
    std::shared_ptr<engine::net::WebRequest> mListSideAhead;  // and its side file, with update keys
    // The scene-loaded subscription of a running ExitGame; 0 when none.
    int mSceneLoadedToken = 0;
    std::optional<std::map<std::string, std::vector<PatchAction>>> mPatchEvents;
    // The patch checks this manager started, for a restart to stop.
    std::vector<engine::CoHandle> mPatchTasks;
};

}  // namespace lumen
