#pragma once
// The ad settings of the running app: the ad event table, the failure stack, and the values
// that override the settings assets. They come from the ad settings document, which is read
// from the device when the holder is created (cache file, else the shipped copy, else the
// built-in text) and downloaded from the ad settings server at every start.
//
// A document is read and checked in full before anything of it is applied: a document that
// is not well-formed or must be rejected changes nothing and never reaches the cache.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "ads/ad_settings_content.h"
#include "ads/advertisement_event.h"
#include "ads/advertisement_event_type.h"
#include "ads/advertisement_type.h"
#include "engine/http.h"
#include "engine/routine.h"
#include "common/brand.h"

class AdvertisementHandler {
public:
    // The holder, created on the first call: reads and applies the document on the device.
    static AdvertisementHandler& GetInstance();
    // The holder if it exists, without creating it (for the state dump).
    static AdvertisementHandler* existingInstance();
    // Forgets the holder, as a new process would start without it (tests and tools). No
    // download routine of the old holder may still be running.
    static void discardInstance();

    std::string PersistanceStoragePath;  // the persistent data folder, taken at creation
    std::vector<AdvertisementEvent> AdEvents;
    std::vector<AdvertisementType> FailureStack;

    // The download (package document, else the brand default document); ends by calling
    // AdInitializer::AdFileDidLoaded. The caller runs it on one of its own objects, which must
    // live until it ends.
    engine::Routine LoadAdvertisementSettingsOnline();

    // Parses a downloaded text, applies it and rewrites the cache with it. False, with a log
    // line and nothing changed, when the text is not well-formed or is rejected.
    bool ReadFileFromXMLData(const std::string& text);
    // Replaces the cache file's content with the text, atomically: a temporary file is
    // written and then renamed over the cache, so a crash never leaves it half written.
    // False, with a log line, when it could not be written.
    bool ReplaceLocalXMLFileWithFileData(const std::string& text);
    // Applies a parsed document (one parsed by AdSettingsContent::parse). False, with one log
    // line naming the element, when the document is rejected; nothing is changed then.
    bool LoadAdsSettingsFromXMLDocument(const pugi::xml_document& document,
                                        std::string_view source = {});
    // Applies content that has been read and checked.
    void apply(AdSettingsContent content);

    static std::string GetFileXMLData();                                // the built-in document
    std::string GetAdSettingsPersistanceSotorageLocalFilePath() const;  // the cache file
    static std::string GetAdSettingsAssetsFilePath();                   // the shipped copy

    // The server addresses; empty when no ad settings server is configured.
    static std::string packageDocumentAddress();
    static std::string brandDefaultDocumentAddress(Brand brand);
    // Time-outs and size limit of the downloads.
    static void setDownloadOptions(const engine::HttpOptions& options);
    static const engine::HttpOptions& downloadOptions();

    static AdvertisementEventType GetAdEventType(std::string_view name);
    static AdvertisementType GetAdType(std::string_view name);
    // Attribute `key` of the first element of the list; the empty text for an empty list.
    static std::string GetNamedTagFromNodeList(const std::vector<pugi::xml_node>& elements,
                                               const char* key);
    // The text of the Value child of the first AdvertisementIDName child of `advertisementID`
    // whose Name is `key`; none when there is no such child.
    static std::optional<std::string> GetValueFromInnerNode(const pugi::xml_node& advertisementID,
                                                            std::string_view key);
    // How many children of `parent` are named AdvertisementType.
    static int GetAdvertisementTypeNodesCountInNodes(const pugi::xml_node& parent);

    AdvertisementEvent* GetAdvertisementEventWithType(AdvertisementEventType type);
    // The network to try at an ad event: the event's skip count and draw; NONE without one.
    AdvertisementType GetAdTypeToShowAtAdEvent(AdvertisementEventType type);
    // Runs the draw of every event once, in table order, and discards the results.
    void ShowAllAds();

private:
    AdvertisementHandler();

public:
    // A downloaded text, parsed and checked off the main thread, with the cache's temporary
    // file written when it was accepted. Touches no shared state, so any thread may make it.
    struct PreparedDocument {
        bool parsed = false;                       // well-formed
        std::optional<AdSettingsContent> content;  // empty: refused, for `why`
        std::string why;
        std::string cacheFile;   // where it goes; empty when the package name is refused
        std::string cacheError;  // why the temporary file could not be written
    };
    static PreparedDocument prepareDocument(std::string text, std::string cacheFile);

private:
    // On the main thread: applies it (cheap) and moves the temporary file over the cache.
    bool applyPrepared(PreparedDocument prepared);
    // The cache file's path; empty when the package name could name another folder.
    std::string cacheFileForWriting() const;
    // The cache write in two steps: a synced temporary file beside the cache (empty, or why
    // not), then its rename over the cache, with the log lines.
    static std::string writeTemporaryCacheFile(const std::string& path, const std::string& text);
    static bool commitCacheFile(const std::string& path, const std::string& error);

    // Reads and checks a file of the device; empty (with `why`, empty for a missing file)
    // when it cannot be used.
    static std::optional<AdSettingsContent> readDocumentFile(const std::string& path,
                                                             std::string& text, std::string& why);

    static std::unique_ptr<AdvertisementHandler>& slot();
};
