#include "run/RunScore.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/prefs/Prefs.h"

void RunScore::Drive(float speed, float dt) {
    if (!(dt > 0.f)) return;
    clock_ += dt;
    // A brake that takes more than the road's speed stops the road; it never drives it back.
    if (speed > 0.f && std::isfinite(speed)) units_ += speed * dt;
}

int RunScore::Pass() {
    const bool chained = chain_ > 0 && clock_ - lastPassAt_ <= rules.chainWindowSeconds;
    chain_ = chained ? chain_ + 1 : 1;
    lastPassAt_ = clock_;
    bestChain_ = std::max(bestChain_, chain_);
    ++passes_;
    passScore_ += static_cast<long long>(rules.passPoints) * chain_;
    return chain_;
}

int RunScore::Score(int gems) const {
    const long long total = static_cast<long long>(std::floor(metres())) + passScore_ +
                            static_cast<long long>(rules.gemPoints) * std::max(gems, 0);
    return static_cast<int>(std::clamp(total, 0LL, static_cast<long long>(INT_MAX)));
}

RunScore::Bests RunScore::Record(int gems) const {
    Bests b;
    const int score = Score(gems);
    // A best that reads back as another type (or not at all) counts as none.
    const int storedScore = std::max(eng::Prefs::GetInt(kBestScoreKey, 0), 0);
    const int storedChain = std::max(eng::Prefs::GetInt(kBestChainKey, 0), 0);
    b.newBestScore = score > storedScore;
    b.newBestChain = bestChain_ > storedChain;
    b.score = std::max(score, storedScore);
    b.chain = std::max(bestChain_, storedChain);
    if (b.newBestScore || b.newBestChain) {
        eng::Prefs::Batch batch;
        if (b.newBestScore) eng::Prefs::SetInt(kBestScoreKey, b.score);
        if (b.newBestChain) eng::Prefs::SetInt(kBestChainKey, b.chain);
    }
    return b;
}
