#pragma once
// The save notice: lives for the whole app and tells the player once, plainly, through the
// notice band (eng::Notices), what became of their saves: writes that start failing (and why),
// a damaged save that was set aside, another copy of the game owning the save. It watches the
// store's status, so the store itself never names a game text.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/prefs/Prefs.h"

class StoreNotice : public eng::Behaviour {
public:
    // Notice ids in the queue: a new event of a kind replaces the one before it.
    static constexpr const char* kFailedId = "save-failed";
    static constexpr const char* kReplacedId = "save-replaced";
    static constexpr const char* kRunningId = "already-running";

    float seconds = 8.f;  // how long one notice stays up, in real time
    // The failure texts, by what the store reports.
    std::string diskFullText, inUseText, notWritableText, failedText;
    // "<name>" in these stands for the file the damaged save was kept as.
    std::string replacedText;     // found at start: the game starts anew
    std::string carriedOverText;  // found during play: the progress moved to the fresh save
    std::string alreadyRunningText;
    static inline StoreNotice* instance = nullptr;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    const std::string& FailureText(eng::WriteProblem problem) const;

    unsigned seenSpells_ = 0;
    unsigned seenReplacements_ = 0;
    bool seenThrowAway_ = false;
};
