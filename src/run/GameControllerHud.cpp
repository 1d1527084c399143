// What the run shows beside its mission: the speedometer and distance, the chain of close
// passes beside the car, and the lines of score under the results panels. A third part of
// GameController.
#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/text/TextLine.h"
#include "profile/Numbers.h"
#include "audio/SoundManager.h"
#include "profile/comunication.h"
#include "run/GameController.h"
#include "run/Level_Generator.h"
#include "run/PopUpText.h"
#include "run/RunWatch.h"

namespace {

// Kilometres an hour in one road unit a second, at a metre per unit.
constexpr float kKmhPerMetrePerSecond = 3.6f;
// The distance reads in metres up to here, then in kilometres with two decimals.
constexpr int kMetresShownUpTo = 1000;
constexpr const char* kTimes = "\xC3\x97";  // the multiplication sign, as the chain reads "×2"

// "850 m", "1.24 km".
void WriteDistance(eng::TextLine& line, int metres) {
    if (metres < kMetresShownUpTo) {
        line << metres << " m";
        return;
    }
    const int tens = metres / 10;
    const int hundredths = tens % 100;
    line << tens / 100 << (hundredths < 10 ? ".0" : ".") << hundredths << " km";
}

}  // namespace

float GameController::SpeedShare() const {
    if (!trackScr || !(trackSpeed > 0.f)) return 0.f;
    return std::max(trackScr->moveSpeed, 0.f) / trackSpeed;
}

void GameController::UpdateSpeedReadout() {
    const float speed = trackScr ? std::max(trackScr->moveSpeed, 0.f) : 0.f;
    const int kmh = static_cast<int>(std::lround(speed * score.rules.metresPerUnit * kKmhPerMetrePerSecond));
    if (kmh != shownKmh_) {
        shownKmh_ = kmh;
        SetText(speedText, eng::TextLine() << kmh);
    }
    // Tens of metres: the label changes a few times a second, not every frame.
    const int metres = static_cast<int>(score.metres()) / 10 * 10;
    if (metres != shownDistance_) {
        shownDistance_ = metres;
        eng::TextLine line;
        WriteDistance(line, metres);
        SetText(distanceText, line);
    }
}

void GameController::ScorePass() {
    const int chain = score.Pass();
    if (chain < 2) return;
    // A chain shows at every quality: it is part of the score, not a flourish.
    if (chain != shownChain_) {
        shownChain_ = chain;
        SetText(chainText, eng::TextLine() << kTimes << chain);
    }
    if (chainPop) chainPop->Pop();
    PlayChainSound(chain);
}

void GameController::PlayChainSound(int chain) {
    // The close-pass whoosh a step higher for each pass of the chain. It comes after the pass's
    // own "overtake" and takes the effect channel over from it, so the rising one is heard.
    if (comunication* p = comunication::InfoControl; p && p->audioMgr) p->audioMgr->PlayChainWhoosh(chain);
}

void GameController::ShowResults(const ResultLines& lines, int levelReached) {
    const int gems = curruntGemCount + quarvelShashka;
    const int total = score.Score(gems);
    bests_ = score.Record(gems);
    eng::Log::Info(eng::TextLine() << "Run score: " << total << " | metres: " << static_cast<int>(score.metres())
                                   << " | passes: " << score.passes() << " | best chain: " << score.bestChain()
                                   << (bests_.newBestScore ? " | new best score" : ""));
    SetText(lines.score, numtext::Grouped(total));
    if (lines.newBest) lines.newBest->SetActive(bests_.newBestScore);
    SetText(lines.best, bests_.newBestScore ? std::string("") : "Best " + numtext::Grouped(bests_.score));
    eng::TextLine distance;
    WriteDistance(distance, static_cast<int>(score.metres()));
    SetText(lines.distance, distance);
    SetText(lines.bestChain, score.bestChain() >= 2 ? (eng::TextLine() << kTimes << score.bestChain()).str() : "-");
    SetText(lines.laneGems, numtext::Num(curruntGemCount));
    SetText(lines.bonusGems, numtext::Num(quarvelShashka));
    SetText(lines.allGems, numtext::Num(gems));
    SetText(lines.level, numtext::Num(levelReached));
    RunWatch::RunEnded(total, bests_.newBestScore);
    ShowWatchButtons();
}
