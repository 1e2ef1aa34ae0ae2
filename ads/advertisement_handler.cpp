/*
 * Loads, checks, applies and caches the ad settings document, and answers which network an event
 * should use. The constructor takes the cached file, the shipped file or an empty document; a
 * coroutine can later download a newer one, with a worker thread doing the slow part and the main
 * thread applying the result. Each accepted document goes through apply, which replaces the event
 * table and overrides settings. The cache is replaced in two steps, a synced temporary file and
 * then a rename. The single instance sits in a static slot without a lock, so the worker must not
 * touch it.
 */
#include "ads/advertisement_handler.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <atomic>
#include <thread>
#include <sstream>

#include "ads/ad_initializer.h"
#include "ads/ad_server_address.h"
#include "ads/chartboost_settings.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "common/vexa_settings.h"

namespace {

using engine::Log;

// The built-in document: one line, no declaration, no whitespace between elements.
constexpr const char* kBuiltInDocument =
    R"(<Pembrook_SERVER><Advertisement Name="GameComplete" ><SkipCount>0</SkipCount>)"
    R"(<AdvertisementType Name="UnityAd" ><Percentage>50</Percentage></AdvertisementType>)"
    R"(<AdvertisementType Name="Admob" ><Percentage>50</Percentage></AdvertisementType>)"
    R"(</Advertisement><Advertisement Name="GameFail" ><AdvertisementType Name="UnityAd" >)"
    R"(<Percentage>50</Percentage></AdvertisementType><AdvertisementType Name="Admob" >)"
    R"(<Percentage>50</Percentage></AdvertisementType></Advertisement>)"
    R"(<Advertisement Name="PlayButtonPress" ><AdvertisementType Name="Chartboost" >)"
    R"(<Percentage>100</Percentage></AdvertisementType></Advertisement>)"
    R"(<Advertisement Name="GameplayHome" ><AdvertisementType Name="UnityAd" >)"
    R"(<Percentage>50</Percentage></AdvertisementType><AdvertisementType Name="Admob" >)"
    R"(<Percentage>50</Percentage></AdvertisementType></Advertisement></Pembrook_SERVER>)";

// One set of options shared by all downloads; the reference lets setDownloadOptions change it in
// place.
engine::HttpOptions& options() {
    static engine::HttpOptions o;
    return o;
}

// The whole file, or empty with `why` (empty for a missing file).
std::optional<std::string> readTextFile(const std::string& path, std::string& why) {
    std::error_code ec;
    // `why` is left untouched for a missing file, so callers must pass it in empty. That is how
    // the constructor tells a missing file, which it doesn't report, from an unusable one.
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    // On Linux a folder can be opened like a file and fails only when read, so it is turned away
    // here with a clear reason.
    if (!std::filesystem::is_regular_file(path, ec)) {
        why = "not a file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file does not set the bad bit; it comes back as an empty string, and the parser
    // decides about it.
    if (in.bad()) {
        why = "could not be read";
        return std::nullopt;
    }
    return text.str();
}

// The cache and shipped file names are made from the package name: one that could name
// another folder is refused.
std::string packageNameProblem() {
    return "the package name \"" + VEXASettings::getANDROID_PACKAGE() +
           "\" is not a reverse-domain name (such as com.example.game)";
}

// Writes the whole text to `fd`; false on any error.
bool writeAll(int fd, const std::string& text) {
    // write may take only part of the text: if 4096 of 10000 bytes go out, the pointer moves on by
    // 4096 and 5904 are left for the next round. An empty text succeeds without a write.
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 counts as an error too, since without progress the loop would never end.
        if (n <= 0) return false;
        p += n;
        left -= std::size_t(n);
    }
    return true;
}

// One download on a worker thread: the transfer (started on the main thread, then polled
// only by the worker), the parse and check, and the temporary cache file. The main thread
// waits for ready() and takes the outcome once. Dropped early (its routine ended), it stops
// the transfer within a millisecond; a parse under way is let finish.
class DocumentFetch {
public:
    // After a full run either downloadError is set or `prepared` tells how the parse and check
    // went. An early stop leaves both empty, but then the fetch is being destroyed and nobody
    // takes the outcome.
    struct Outcome {
        std::string downloadError;  // empty: downloaded
        AdvertisementHandler::PreparedDocument prepared;
    };

    // The worker owns what it uses: the request, the file name and its own reference to the stop
    // flag. It captures no `this`, so it doesn't depend on the members of this object.
    DocumentFetch(std::shared_ptr<engine::HttpRequest> request, std::string cacheFile)
        : result_(std::async(
              std::launch::async, [request = std::move(request), cacheFile = std::move(cacheFile),
                                   stop = stop_]() mutable {
                  Outcome out;
                  while (!request->poll()) {
                      // The flag is looked at only between polls; once the transfer has ended, the
                      // parse runs to its end.
                      if (*stop) return out;
                      std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  }
                  if (!request->succeeded()) {
                      out.downloadError = request->error();
                      return out;
                  }
                  std::string body = request->body();
                  // The text is taken out first; the worker then lets go of the request before the
                  // longer parse.
                  request.reset();
                  out.prepared =
                      AdvertisementHandler::prepareDocument(std::move(body), std::move(cacheFile));
                  return out;
              })) {}
    ~DocumentFetch() { *stop_ = true; }  // before the future's destructor waits for the worker
    DocumentFetch(const DocumentFetch&) = delete;
    DocumentFetch& operator=(const DocumentFetch&) = delete;

    // A wait of zero only asks and never blocks a frame. The launch policy is async, so the status
    // cannot be "deferred", which would never become ready.
    bool ready() const {
        return result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    // Can be called once only: get() empties the future. An exception thrown on the worker comes
    // out here.
    Outcome take() { return result_.get(); }

private:
    // Must stay declared before result_: members are initialised in this order, and the worker
    // started by result_ copies this pointer.
    std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
    std::future<Outcome> result_;
};

}  // namespace

// [Creation]

std::unique_ptr<AdvertisementHandler>& AdvertisementHandler::slot() {
    static std::unique_ptr<AdvertisementHandler> instance;
    return instance;
}

// The first call does the whole start-up load, with file reads and perhaps a cache write. The
// reference holds until discardInstance.
AdvertisementHandler& AdvertisementHandler::GetInstance() {
    auto& instance = slot();
    if (!instance) {
        Log::line("Creating Ads Handler Instance");
        // The slot stays empty until the constructor returns, so nothing the constructor calls may
        // use GetInstance: it would find no instance and start building another.
        instance.reset(new AdvertisementHandler());
    }
    Log::line("returning instance");
    return *instance;
}

// Null before the first GetInstance and after discardInstance; never creates the handler.
AdvertisementHandler* AdvertisementHandler::existingInstance() {
    return slot().get();
}

// Leaves references to the handler and pointers into its event table dangling. The next
// GetInstance reads the files again.
void AdvertisementHandler::discardInstance() {
    slot().reset();
}

AdvertisementHandler::AdvertisementHandler() {
    // Set before anything else, because the cache path used for reading and writing below is built
    // from it.
    PersistanceStoragePath = engine::paths::persistentDataDir();

    // The cache, else the shipped copy (which then becomes the cache), else the built-in
    // text, which goes to the cache for the next launch and is not applied in this one.
    // A file that is not well-formed or is rejected counts as not there.
    std::string text, why;
    const std::string cachePath = GetAdSettingsPersistanceSotorageLocalFilePath();
    std::optional<AdSettingsContent> content = readDocumentFile(cachePath, text, why);
    if (!content) {
        if (!why.empty()) Log::line("Ad settings cache ", cachePath, " unusable: ", why);
        Log::line("No File Found At Persistance Storage... Trying To Save Assets File To Storage");
        const std::string assetsPath = GetAdSettingsAssetsFilePath();
        // Cleared so that a reason given for the cache is not logged for a shipped file that is
        // merely missing.
        why.clear();
        content = readDocumentFile(assetsPath, text, why);
        if (content) {
            ReplaceLocalXMLFileWithFileData(text);
        } else {
            if (!why.empty()) Log::line("Shipped ad settings ", assetsPath, " unusable: ", why);
            Log::line(
                "No File Found At Assets As Well... Trying To Save Hard Coded XML To Storage");
            ReplaceLocalXMLFileWithFileData(GetFileXMLData());
            // Its event table is empty, so no event of this launch draws an ad unless another
            // document is applied later.
            content = AdSettingsContent{};  // the empty working document
        }
    }
    apply(std::move(*content));
}

std::optional<AdSettingsContent> AdvertisementHandler::readDocumentFile(const std::string& path,
                                                                        std::string& text,
                                                                        std::string& why) {
    // The name becomes part of the path, so it is checked before any file is opened.
    if (!VEXASettings::isPackageName(VEXASettings::getANDROID_PACKAGE())) {
        why = packageNameProblem();
        return std::nullopt;
    }
    std::optional<std::string> file = readTextFile(path, why);
    if (!file) return std::nullopt;
    pugi::xml_document document;
    if (!AdSettingsContent::parse(*file, document, why)) return std::nullopt;
    std::optional<AdSettingsContent> content = AdSettingsContent::read(document, why, *file);
    // Handed over only for an accepted document; on failure the caller's `text` keeps its old
    // value. The move comes last because the check above still reads the same string.
    if (content) text = std::move(*file);
    return content;
}

// [Locations]

std::string AdvertisementHandler::GetFileXMLData() {
    return kBuiltInDocument;
}

// For the package com.example.game this is com.example.game.xml in the persistent folder. The name
// is not checked here: readDocumentFile does that for reading and cacheFileForWriting for writing.
std::string AdvertisementHandler::GetAdSettingsPersistanceSotorageLocalFilePath() const {
    return PersistanceStoragePath + "/" + VEXASettings::getANDROID_PACKAGE() + ".xml";
}

std::string AdvertisementHandler::GetAdSettingsAssetsFilePath() {
    return engine::paths::shippedDataDir() + "/VEXAAds/ManualXML/" +
           VEXASettings::getANDROID_PACKAGE() + ".xml";
}

// An empty result means that no server is configured, and the download routine then skips the
// attempt.
std::string AdvertisementHandler::packageDocumentAddress() {
    const std::string base = adServerBaseAddress();
    if (base.empty()) return {};
    return base + "/advertisement_settings/" +
           engine::percentEncode(VEXASettings::getANDROID_PACKAGE()) + ".xml";
}

std::string AdvertisementHandler::brandDefaultDocumentAddress(Brand brand) {
    const std::string base = adServerBaseAddress();
    if (base.empty()) return {};
    return base + "/advertisement_settings/Default_" + engine::percentEncode(brand.name()) + ".xml";
}

void AdvertisementHandler::setDownloadOptions(const engine::HttpOptions& o) {
    options() = o;
}

const engine::HttpOptions& AdvertisementHandler::downloadOptions() {
    return options();
}

// [Download]

engine::Routine AdvertisementHandler::LoadAdvertisementSettingsOnline() {
    // One document: downloaded, then parsed, checked, applied and cached. Any failure on the
    // way (no server configured, no answer, an error status, a document that is not
    // well-formed or is rejected) sends the routine on to the next fallback.
    //
    // Receiving, parsing and checking a large document take tens of milliseconds, so they
    // are done on a worker thread (which also writes the cache's temporary file) while the
    // frames go on; the routine then applies the finished result, which is cheap.
    //
    // The waits are named variables, not temporaries: GCC 12 destroys a temporary awaited
    // argument twice when it holds a lambda with a non-trivial capture.
    Log::line("Requesting For Online File");
    // Attempt 0 asks for the package's own document, attempt 1 for the brand's default one. The
    // first document applied ends the loop.
    bool applied = false;
    for (int attempt = 0; attempt < 2 && !applied; ++attempt) {
        std::string address;
        if (attempt == 0) {
            address = packageDocumentAddress();
            if (address.empty()) Log::line("No ad settings server configured");
        } else {
            address = brandDefaultDocumentAddress(AdInitializer::ApplicationUploadBrand);
            Log::line(
                "No Ads File With Package Name Found  Trying To Read Default XML File With Path ",
                addressForLog(address));
        }
        // Without a server both attempts end here, and the routine goes straight to the closing
        // steps.
        if (address.empty()) continue;

        // Held by a shared pointer because the wait condition below keeps it too; when the routine
        // is dropped, the last reference goes and the worker is told to stop. The cache path is
        // worked out here, on the main thread, so that the worker need not read the settings.
        auto fetch = std::make_shared<DocumentFetch>(engine::HttpRequest::get(address, options()),
                                                     cacheFileForWriting());
        engine::WaitUntil fetched{[fetch] { return fetch->ready(); }};
        // The code after the wait uses this handler again, so it must not be discarded while the
        // routine is suspended.
        co_await std::move(fetched);
        DocumentFetch::Outcome outcome = fetch->take();
        if (!outcome.downloadError.empty()) {
            Log::line("Ad settings download ", addressForLog(address),
                      " failed: ", outcome.downloadError);
            continue;
        }
        // False for a document that could not be parsed or was rejected, which leads to the next
        // attempt. A failed cache write still counts as applied.
        applied = applyPrepared(std::move(outcome.prepared));
    }
    if (!applied) Log::line("Error Retrieving Server Ads File");
    // Called after a failure as well; the table loaded earlier then stays in use.
    AdInitializer::AdFileDidLoaded();
}

// The same two steps as a download, but both on the calling thread, which waits for the parse and
// for the synced write.
bool AdvertisementHandler::ReadFileFromXMLData(const std::string& text) {
    return applyPrepared(prepareDocument(text, cacheFileForWriting()));
}

// Empty when the package name is not acceptable as a file name. prepareDocument then writes
// nothing, and applyPrepared logs the reason.
std::string AdvertisementHandler::cacheFileForWriting() const {
    if (!VEXASettings::isPackageName(VEXASettings::getANDROID_PACKAGE())) return {};
    return GetAdSettingsPersistanceSotorageLocalFilePath();
}

// Runs on the download's worker thread, so it works on its arguments alone; keep access to the
// handler and the settings out of it.
AdvertisementHandler::PreparedDocument AdvertisementHandler::prepareDocument(
    std::string text, std::string cacheFile) {
    PreparedDocument out;
    pugi::xml_document document;
    out.parsed = AdSettingsContent::parse(text, document, out.why);
    // `content` is set only for a document that parsed and was accepted. `parsed` is kept apart so
    // that applyPrepared can log which of the two steps failed.
    if (out.parsed) out.content = AdSettingsContent::read(document, out.why, text);
    if (out.content && !cacheFile.empty()) {
        // The path is set even if the write fails; cacheError then carries the reason to the
        // commit. The real cache file is not touched yet.
        out.cacheFile = std::move(cacheFile);
        out.cacheError = writeTemporaryCacheFile(out.cacheFile, text);
    }
    return out;
}

bool AdvertisementHandler::applyPrepared(PreparedDocument prepared) {
    // Returns before any change, so a bad document leaves the table, the settings and the cache as
    // they were.
    if (!prepared.content) {
        Log::line(prepared.parsed ? "Ad settings document rejected: "
                                  : "Downloaded ad settings document unusable: ",
                  prepared.why);
        return false;
    }
    // Applied before the cache is committed: a full disk costs the next launch its copy, but this
    // one still uses the new document, and the result stays true.
    apply(std::move(*prepared.content));
    Log::line("File write Start");
    if (prepared.cacheFile.empty())
        Log::line("Ad settings cache not written: ", packageNameProblem());
    else
        commitCacheFile(prepared.cacheFile, prepared.cacheError);
    return true;
}

std::string AdvertisementHandler::writeTemporaryCacheFile(const std::string& path,
                                                          const std::string& text) {
    // In the same folder as the target, so the rename stays within one file system and swaps the
    // file in a single step.
    const std::string temporary = path + ".tmp";
    std::error_code ec;
    // The error is not looked at, because a folder that could not be made lets the open below
    // fail, and that is reported.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create " + temporary + ": " + std::strerror(errno);
    // Synced before the rename, so that after a crash the cache is the old file or the new one.
    if (!writeAll(fd, text) || ::fsync(fd) != 0) {
        // The message is built first, since close and unlink may change errno.
        const std::string why = "cannot write " + temporary + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(temporary.c_str());
        return why;
    }
    // Some file systems report a failed write only at close, so this result counts as well.
    if (::close(fd) != 0) {
        const std::string why = "cannot write " + temporary + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return why;
    }
    return {};
}

// `error` comes from writing the temporary file. If it is not empty, the rename is skipped and the
// old cache stays in place.
bool AdvertisementHandler::commitCacheFile(const std::string& path, const std::string& error) {
    const std::string temporary = path + ".tmp";
    std::string why = error;
    if (why.empty() && ::rename(temporary.c_str(), path.c_str()) != 0) {
        why = std::string("cannot replace it: ") + std::strerror(errno);
        ::unlink(temporary.c_str());
    }
    if (!why.empty()) {
        Log::line("Ad settings cache ", path, " not written: ", why);
        return false;
    }
    Log::line("File written.");
    return true;
}

// Writes the text as it is given, without checking it. The result only tells whether the cache was
// replaced, and the constructor goes on either way.
bool AdvertisementHandler::ReplaceLocalXMLFileWithFileData(const std::string& text) {
    Log::line("File write Start");
    const std::string path = cacheFileForWriting();
    if (path.empty()) {
        Log::line("Ad settings cache not written: ", packageNameProblem());
        return false;
    }
    return commitCacheFile(path, writeTemporaryCacheFile(path, text));
}

// [Applying a document]

bool AdvertisementHandler::LoadAdsSettingsFromXMLDocument(const pugi::xml_document& document,
                                                          std::string_view source) {
    // Applies a tree that is already parsed and, unlike ReadFileFromXMLData, leaves the cache file
    // alone.
    std::string why;
    std::optional<AdSettingsContent> content = AdSettingsContent::read(document, why, source);
    if (!content) {
        Log::line("Ad settings document rejected: ", why);
        return false;
    }
    apply(std::move(*content));
    return true;
}

// The event table and the failure stack are replaced each time. The other values change only where
// the document gives them, so an override from an earlier document stays when a later one leaves
// it out.
void AdvertisementHandler::apply(AdSettingsContent content) {
    VEXASettings& settings = VEXASettings::Instance();

    // Events: a new table, computed in full before it replaces the old one.
    std::vector<AdvertisementEvent> events = std::move(content.events);
    // A problem with a skip count is only logged; by this point the document has been accepted.
    for (const std::string& problem : content.skipCountProblems) Log::line(problem);

    // The number of stack nodes decides, not the length of the list: a document that has such
    // nodes gets its own list, even an empty one.
    if (content.failureStackNodes == 0) {
        FailureStack = AdSettingsContent::defaultFailureStack();
    } else {
        Log::line("Reading Failure Stack From Online File");
        FailureStack = content.failureStack;
    }

    // Chooses only the log line; the overrides below look at each identifier by itself.
    if (!content.hasIdentifierTable)
        Log::line("Using Hard Coded Ads ", 0);
    else
        Log::line("Using Ads From XML");
    using C = AdSettingsContent;
    // Null for a missing value and for an empty one alike, so an empty element cannot blank an
    // identifier that is already set.
    auto present = [&](C::Identifier id) -> const std::string* {
        const auto& value = content.identifiers[id];
        return value && !value->empty() ? &*value : nullptr;
    };
    if (auto* v = present(C::UnityAds)) settings.SetUNITY_ADS_ANDROID(*v);
    if (auto* v = present(C::ChartboostAppID)) ChartboostSettings::setAndroidAppId(*v);
    if (auto* v = present(C::ChartboostAppSignature))
        ChartboostSettings::setAndroidAppSignature(*v);
    if (auto* v = present(C::AdmobBanner)) settings.SetAD_UNIT_ID_ANDROID(*v);
    if (auto* v = present(C::AdmobInterstitial)) settings.SetAD_UNIT_ID_INTERSTETIAL_ANDROID(*v);
    if (auto* v = present(C::AdColonyApp)) settings.SetADCOLONY_APP_ID_ANDROID(*v);
    if (auto* v = present(C::AdColonyZone)) settings.SetADCOLONY_APP_ZONE_ID_ANDROID(*v);
    if (auto* v = present(C::VungleApp)) settings.SetVUNGLE_APP_ID_ANDROID(*v);
    if (auto* v = present(C::FlurryApi)) settings.SetFLURRY_API_ANDROID(*v);

    if (!content.brandText.empty()) {
        const Brand brand =
            AdInitializer::FindApplicationUploadBrandNameWithString(content.brandText);
        Log::line("Setting Brand From XML ", brand.name());
        settings.SetAPPLICATION_UPLOAD_BRAND_ANDROID(brand);
    } else {
        Log::line("No Brand Passed In XML");
    }

    // Tests whether a delay was given, not its value, so a delay of 0 is applied too.
    if (content.delay) settings.SetAD_SHOW_DELAY(*content.delay);

    // Without this part in the document the earlier values stay, and nothing here turns the
    // dialogue off again.
    if (content.updateDialogue.found) {
        AdInitializer::ShouldShowUpdateDialogue = true;
        AdInitializer::UpdateDialogueSkipCount = content.updateDialogue.skipCount;
        AdInitializer::UpdateDialogueText = content.updateDialogue.text;
        AdInitializer::UpdateDialogueVersion = content.updateDialogue.liveVersion;
    }

    // Draws depend on these ranges, so they are set before the table goes live. The built-in
    // GameComplete event has weights 50 and 50: MaximumPercentage becomes 100, and a draw from 0
    // to 99 falls to each network half of the time.
    for (AdvertisementEvent& event : events) event.RefreshAdvertisementRandomRangeLimits();
    // Pointers handed out by GetAdvertisementEventWithType are no longer valid after this.
    AdEvents = std::move(events);
}

// [Lookups]

AdvertisementEventType AdvertisementHandler::GetAdEventType(std::string_view name) {
    return AdSettingsContent::eventTypeFromName(name);
}

AdvertisementType AdvertisementHandler::GetAdType(std::string_view name) {
    return AdSettingsContent::adTypeFromName(name);
}

// Looks at the first element only. pugixml gives an empty text for a missing attribute, so the
// caller cannot tell that from an empty list or an empty value.
std::string AdvertisementHandler::GetNamedTagFromNodeList(
    const std::vector<pugi::xml_node>& elements, const char* key) {
    if (elements.empty()) return {};
    return elements.front().attribute(key).value();
}

// The first entry whose Name matches exactly, case included, decides. Nullopt means that no entry
// has that name.
std::optional<std::string> AdvertisementHandler::GetValueFromInnerNode(
    const pugi::xml_node& advertisementID, std::string_view key) {
    for (pugi::xml_node entry : advertisementID.children("AdvertisementIDName"))
        if (std::string_view(entry.attribute("Name").value()) == key)
            return AdSettingsContent::textOf(entry.child("Value"));
    return std::nullopt;
}

// Counts direct children only; elements nested deeper are left out.
int AdvertisementHandler::GetAdvertisementTypeNodesCountInNodes(const pugi::xml_node& parent) {
    int n = 0;
    for (pugi::xml_node child : parent.children("AdvertisementType")) {
        (void)child;
        ++n;
    }
    return n;
}

AdvertisementEvent* AdvertisementHandler::GetAdvertisementEventWithType(
    AdvertisementEventType type) {
    const AdvertisementEvent* event = AdvertisementEvent::inEffect(AdEvents, type);
    // inEffect returns a pointer to const, so its distance from the start of the table is used to
    // reach the same element as changeable: a pointer to the third event gives index 2.
    return event ? &AdEvents[std::size_t(event - AdEvents.data())] : nullptr;
}

// Call it once per occurrence, since asking moves the event's skip counter and may use up a draw.
// NONE can mean that there is no such event, that this occurrence is skipped or that the draw
// picked nothing.
AdvertisementType AdvertisementHandler::GetAdTypeToShowAtAdEvent(AdvertisementEventType type) {
    Log::line("Get Ad Type ", type);
    AdvertisementEvent* event = GetAdvertisementEventWithType(type);
    if (!event) {
        Log::line("No Ad Event With Type ", type, " Added. Please Ad One(If Required)");
        return AdvertisementType::NONE;
    }
    return event->GetRandomAdTypeShownThisTime();
}

// Makes one decision for each entry of the table, duplicates included, and drops the results. No
// ad is put up here, but skip counters move and random numbers are used as in real occurrences.
void AdvertisementHandler::ShowAllAds() {
    for (AdvertisementEvent& event : AdEvents) (void)event.GetRandomAdTypeShownThisTime();
}
