/*
 * Steps Animators through engine frames and checks which state each layer is in and what the clips
 * write to position, alpha and scale. A changed flag or weight shows in the objects at the next
 * frame, so the tests run one before they look. Play switches the state at once, but transitions
 * may overrule it in the following frame. Where a state does not animate a value, the value it had
 * at rest is expected back.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/ui/UI.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

// The steady-button panel: flag "active" opens it (slides child 0 up and fades it in), a
// blinking layer 1 whose weight the game switches.
AnimatorController PanelController() {
    AnimatorController c;
    c.name = "steady";
    c.layerCount = 2;
    // Has no tweens, so entering it simply lets the resting values return.
    AnimState closed{"closed", {"closed", {}, false}, 0};
    AnimState open{"open", {"open", {}, false}, 0};
    open.clip.tweens.push_back({"0", TweenProperty::Position, {0, 0, 0, 0}, {0, 100, 0, 0}, 0.5f});
    open.clip.tweens.push_back({"0", TweenProperty::Alpha, {0, 0, 0, 0}, {1, 0, 0, 0}, 0.5f});
    AnimState blink{"blink", {"blink", {}, true}, 1};
    // Unlike the tweens of "open", this one and the scale below act on the object that holds the
    // Animator, not on its child.
    blink.clip.tweens.push_back({"", TweenProperty::Blink, {1, 0, 0, 0}, {0.2f, 0, 0, 0}, 0.25f});
    AnimState grow{"grow", {"grow", {}, false}, 0};
    grow.clip.tweens.push_back({"", TweenProperty::Scale, {1, 1, 1, 0}, {2, 2, 2, 0}, 1.f});
    // Order matters: a layer begins in the first state listed for it, so "closed" has to come
    // before "open" and "grow".
    c.states = {closed, open, blink, grow};
    // One transition for each value of the flag, so one of them matches at any time. That is why a
    // state set by hand cannot last on this controller.
    c.transitions = {{"active", true, "open"}, {"active", false, "closed"}};
    return c;
}

class AnimatorTest : public testing_support::EngineTest {
protected:
    AnimatorTest() {
        panel = world().CreateObject("panel");
        panel->AddComponent<RectTransform>();
        panelImage = panel->AddComponent<Image>();
        // Must be the panel's first child, because the clip of "open" finds it by index 0.
        SceneObject* button = world().CreateObject("button", panel->transform());
        buttonRect = button->AddComponent<RectTransform>();
        buttonImage = button->AddComponent<Image>();
        anim = panel->AddComponent<Animator>();
        anim->controller = &controller;
    }
    AnimatorController controller = PanelController();
    SceneObject* panel;
    Image* panelImage;
    RectTransform* buttonRect;
    Image* buttonImage;
    Animator* anim;
};

TEST_F(AnimatorTest, FlagPicksTheStateWhoseClipTweensOverGameTime) {
    Frames(1);
    EXPECT_EQ(anim->CurrentState(0), "closed");  // the layer's first state
    EXPECT_EQ(anim->CurrentState(1), "blink");
    anim->SetLayerWeight(1, 0.f);

    anim->SetBool("active", true);
    Frames(1);
    EXPECT_EQ(anim->CurrentState(0), "open");
    // Half of the 0.5 s tween: 50 of 100 units and alpha 0.5. One frame moves it by about 3.3
    // units and 0.033 alpha, so the tolerances allow for one frame either way.
    Seconds(0.25);
    EXPECT_NEAR(buttonRect->anchoredPosition.y, 50.f, 4.f);
    EXPECT_NEAR(buttonImage->color.a, 0.5f, 0.04f);

    // Paused: the tween stands still.
    Time::timeScale = 0.f;
    float y = buttonRect->anchoredPosition.y;
    Seconds(1.0);
    EXPECT_EQ(buttonRect->anchoredPosition.y, y);
    Time::timeScale = 1.f;
    // Runs well past the end of the tween, which then holds its final values.
    Seconds(1.0);
    EXPECT_FLOAT_EQ(buttonRect->anchoredPosition.y, 100.f);
    EXPECT_FLOAT_EQ(buttonImage->color.a, 1.f);

    // Back to closed: what "open" animated returns to rest.
    anim->SetBool("active", false);
    Frames(1);
    EXPECT_EQ(anim->CurrentState(0), "closed");
    EXPECT_FLOAT_EQ(buttonRect->anchoredPosition.y, 0.f);
    // The telling check: the clip starts from alpha 0, so going back to its start instead of to
    // the resting value would leave the button invisible. For the position both are 0.
    EXPECT_FLOAT_EQ(buttonImage->color.a, 1.f);  // its resting alpha
}

TEST_F(AnimatorTest, LayerWeightBlendsTheBlinkAndZeroLeavesTheRestingValue) {
    Frames(1);
    // Full weight: the alpha alternates 1, 0.2 every quarter second.
    Seconds(0.1);
    EXPECT_FLOAT_EQ(panelImage->color.a, 1.f);
    // The clock is now near 0.37 s, in the second quarter second, where the blink shows 0.2.
    Seconds(0.25);
    EXPECT_FLOAT_EQ(panelImage->color.a, 0.2f);
    // Halfway between the resting 1 and the blink's 0.2: 1 - 0.5 * 0.8 = 0.6. One more frame stays
    // within the same quarter second.
    anim->SetLayerWeight(1, 0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(panelImage->color.a, 0.6f);
    anim->SetLayerWeight(1, 0.f);
    Frames(1);
    EXPECT_FLOAT_EQ(panelImage->color.a, 1.f);
    EXPECT_EQ(anim->GetLayerWeight(1), 0.f);
    // Weights are limited to 1 when they are set, so no frame is needed to see it.
    anim->SetLayerWeight(1, 7.f);
    EXPECT_EQ(anim->GetLayerWeight(1), 1.f);
}

TEST_F(AnimatorTest, PlayJumpsToANamedStateAndMatchingTransitionsTakeTheLayerBack) {
    Frames(1);
    anim->SetBool("active", true);
    Frames(1);
    ASSERT_EQ(anim->CurrentState(0), "open");
    // Nothing but the flag drives this controller: a played state lasts one frame.
    anim->Play("grow");
    EXPECT_EQ(anim->CurrentState(0), "grow");
    Frames(1);
    EXPECT_EQ(anim->CurrentState(0), "open");

    // Without transitions a played state stays.
    AnimatorController plain = PanelController();
    plain.transitions.clear();
    SceneObject* gem = world().CreateObject("gem");
    auto* counter = gem->AddComponent<Animator>();
    counter->controller = &plain;
    Frames(1);
    counter->Play("grow");
    // Half of the one-second growth from 1 to 2 gives 1.5, give or take three frames.
    Seconds(0.5);
    EXPECT_EQ(counter->CurrentState(0), "grow");
    EXPECT_NEAR(gem->transform()->localScale.x, 1.5f, 0.05f);
    counter->Play("closed");
    Frames(1);
    EXPECT_EQ(gem->transform()->localScale.x, 1.f);

    // Wrong names do not stop the game: an unknown state is only logged, and a flag nobody has set
    // reads as false.
    anim->Play("nowhere");
    EXPECT_TRUE(log.ContainsPrefix("Animator: no state \"nowhere\""));
    EXPECT_EQ(anim->GetBool("never set"), false);
}

}  // namespace
