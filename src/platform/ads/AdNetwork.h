#pragma once
// The advertising SDK behind one interface: whatever network a platform has (the desktop's
// stand-in, a phone's or a browser's SDK) is an AdNetwork, and the engine's AdSdk service
// (AdSdk.h) is all the game talks to.
//
// Every call returns at once; what comes of it arrives later as callbacks, in the order the
// network sends them, pushed into the AdCallbackQueue the network was made with. Real SDKs call
// back from their own threads, so the queue takes pushes from any thread; AdSdk takes them all
// at the start of each frame and delivers them on the game thread.
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

enum class AdFormat { Interstitial, RewardedVideo };
const char* AdFormatName(AdFormat f);  // "interstitial", "rewardedVideo"

struct AdCallback {
    enum class Kind {
        Started, StartFailed,
        Loaded, LoadFailed,
        Shown,          // interstitials only
        VideoStarted, VideoEnded, VideoFailed,
        RewardEarned,   // rewarded videos only, after VideoEnded
        Clicked, Closed,
        ShowFailed      // the advert never came on screen
    };
    Kind kind = Kind::Started;
    AdFormat format = AdFormat::Interstitial;
    std::string placementId;
    std::map<std::string, std::string> info;  // the network's record of the event
    std::string errorCode;                    // failures only
    std::string errorMessage;
};

class AdCallbackQueue {
public:
    AdCallbackQueue() { pending_.reserve(32); }
    // Any thread.
    void Push(AdCallback callback);
    // The game thread: everything pushed so far, oldest first, appended to `out`.
    void TakeAll(std::vector<AdCallback>& out);

private:
    std::mutex mutex_;
    std::vector<AdCallback> pending_;
};

// The full-screen advert as the engine draws it, for a network that leaves the drawing to the
// engine (the stand-in). While it shows, taps belong to it: the window hands a tap on the close
// control to AdSdk::Close and any other tap to AdSdk::ClickAdvert, and none to the game.
struct AdOverlay {
    static constexpr const char* kCloseLabel = "AdSdk.Close";  // the close control
    static constexpr const char* kClickLabel = "AdSdk.Click";  // a tap on the advert itself

    bool showing = false;
    AdFormat kind = AdFormat::Interstitial;
    std::string placementId;
    float secondsShown = 0.f;
    float videoSeconds = 0.f;            // the video's length
    float secondsUntilClose = 0.f;       // before the close control shows; 0 once it does
    bool closeOffered = false;
    float secondsUntilAutoClose = 0.f;
    bool videoFailed = false;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual const char* name() const = 0;
    // With identifiers AdSdk has checked. Answers Started or StartFailed.
    virtual void Start(const std::string& appId, const std::string& appKey) = 0;
    // Answers Loaded or LoadFailed for the placement.
    virtual void Load(AdFormat format, const std::string& placementId) = 0;
    // A loaded advert on screen: Shown (interstitial), VideoStarted, ... then Closed; or
    // ShowFailed when it cannot come on screen (another shows, the advert is spent).
    virtual void Show(AdFormat format, const std::string& placementId) = 0;
    // The player's hand on the showing advert: its close control (false while it is not
    // offered) or a tap on the advert. False when no advert shows.
    virtual bool Close() = 0;
    virtual bool Click() = 0;
    // Real seconds pass; a network with its own clock ignores it.
    virtual void Advance(float /*realSeconds*/) {}
    // What the engine draws while an advert shows; nullptr for a network that draws its own.
    virtual const AdOverlay* overlay() const { return nullptr; }
};

}  // namespace eng
