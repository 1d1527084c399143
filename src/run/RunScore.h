#pragma once
// What a run is worth beside its mission: the distance driven, every close pass (also those past
// the mission's target) with its place in a chain of near misses, and the gems. The chain grows
// while each pass comes within the chain window of the one before; a hit or a gap breaks it.
// The best score and the best chain are kept in preference keys of their own, apart from the
// save record.
#include <string_view>

struct RunScoreRules {
    float chainWindowSeconds = 0.f;  // the most game time between two passes of one chain
    int passPoints = 0;              // a pass scores this times its place in the chain
    int gemPoints = 0;               // every gem of the run, from any source
    float metresPerUnit = 1.f;       // the road's units as the speedometer and distance read them
};

inline constexpr std::string_view kBestScoreKey = "bestScore";
inline constexpr std::string_view kBestChainKey = "bestChain";

class RunScore {
public:
    RunScoreRules rules;

    // The road moved `speed` units per second for `dt` seconds of game time.
    void Drive(float speed, float dt);
    // A close pass; answers its place in the chain (1 for a pass that starts one).
    int Pass();
    void Hit() { chain_ = 0; }

    float metres() const { return units_ * rules.metresPerUnit; }
    int passes() const { return passes_; }
    int chain() const { return chain_; }
    int bestChain() const { return bestChain_; }
    int Score(int gems) const;

    // Compares this run with the stored bests and stores what it beat. newBestScore tells
    // whether the score beat the stored best (a first run with any score does).
    struct Bests {
        int score = 0;
        int chain = 0;
        bool newBestScore = false;
        bool newBestChain = false;
    };
    Bests Record(int gems) const;

private:
    float units_ = 0.f;
    float clock_ = 0.f;
    float lastPassAt_ = 0.f;
    int chain_ = 0;
    int bestChain_ = 0;
    int passes_ = 0;
    long long passScore_ = 0;
};
