// Building the play scene: the factory, the creation steps in their fixed order, the model, the
// paint hit areas, the entry effect, the far and close views of the model, and teardown.
#include "app/Design.h"
#include "app/DisplayFit.h"
#include "app/Globals.h"
#include "app/Roster.h"
#include "app/SavedProgress.h"
#include "app/SceneKit.h"
#include "app/Scenes.h"
#include "bridge/BridgeClass.h"
#include "effects/Effects.h"
#include "effects/Hand_Indication.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Random.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Services.h"
#include "engine/scene/Input.h"
#include "engine/store/KeyValueStore.h"
#include "overlay/Setting_Panel.h"
#include "play/Makeup_Dressup_View.h"
#include "play/ModelGeometry.h"
#include "play/PlayKit.h"

namespace {

// Builds the play scene and switches between its two views of the model. init runs the creation
// steps in a fixed order, with shared state and tables first and the display fit last. Many nodes
// start hidden, transparent or off the screen and wait to be brought in; Enter_Effect does so for
// the model half a second after init. The far view is made of Part_Sprite nodes inside
// Character_Layer, the close view of Part_Overlay nodes in the scene itself. Out_Character_Action
// and In_Character_Action swap the two, and an overlay's tag decides whether it shows.
constexpr float kBodyScale = static_cast<float>(model::kBodyScale);
constexpr float kPartScale = static_cast<float>(model::kPartScale);

// A stopped emitter of `file` at `at`, attached to `parent` at `z`.
eng::Particles* addEmitter(eng::Node* parent, const std::string& file, eng::Vec2 at, int z) {
    // The emitter is stopped before it is attached, so it stays quiet until resetSystem is called.
    // The parent takes ownership; the returned pointer is only borrowed and lasts as long as the
    // parent keeps the node.
    auto emitter = eng::Particles::create(file);
    emitter->setPosition(at);
    emitter->stopSystem();
    return parent->addChild(std::move(emitter), z);
}

// A button with only a normal picture and no press zoom.
eng::Button* addButton(eng::Node* parent, const std::string& picture, eng::Vec2 at, float scale, int z = 0) {
    auto button = eng::Button::create(picture);
    button->setPosition(at);
    button->setScale(scale);
    button->setZoomScale(0.f);
    return parent->addChild(std::move(button), z);
}

eng::Label* addOutlinedLabel(eng::Node* parent, const std::string& text, float size, eng::Vec2 at, int z,
                             eng::Color4B colour, int outline) {
    auto* label = addLabel(parent, text, "IMPACT.TTF", size, at, z);
    label->setTextColor(colour);
    label->enableOutline(eng::Color4B::black(), outline);
    return label;
}

}  // namespace

eng::Ref<eng::Scene> Makeup_Dressup_View::createScene() {
    auto scene = eng::Scene::create();
    scene->setName("Makeup_Dressup_View");
    // When init fails the caller still gets a scene, only an empty one.
    if (auto layer = create()) scene->addChild(std::move(layer));
    return scene;
}

eng::Ref<eng::Scene> scenes::makeupDressupView() {
    return Makeup_Dressup_View::createScene();
}

eng::Ref<Makeup_Dressup_View> Makeup_Dressup_View::create() {
    return eng::createAndInit<Makeup_Dressup_View>();
}

Makeup_Dressup_View::~Makeup_Dressup_View() {
    // A reward must never reach a destroyed scene.
    stopRewardWait();
    Stroke_Stamps.clear();
}

void Makeup_Dressup_View::cleanup() {
    // Called here and again from the destructor, so stopRewardWait has to stand being run twice.
    stopRewardWait();
    eng::Layer::cleanup();
}

bool Makeup_Dressup_View::init() {
    if (!eng::Layer::init()) return false;
    // Comes first because later steps take file names and places from the tables it fills, and use
    // the hand and the overlay it makes.
    startScene();
    createUnlockPopup();
    createModelAndPanels();
    createMakeupTools();
    createEntryEffect();
    createCounterAndButtons();
    createCompetitionNodes();
    createRewardNodes();
    createHints();
    listenForTouches();
    const bool hintsDone = eng::store().getBool(key::First_Time_Hint);
    // Needs the panel made by createCounterAndButtons; update works the value out again on each
    // frame.
    Coin_Target_Y = Coin_Panel->getPositionY();
    if (!hintsDone) Disable_Scroll_Method();

    // Frame updates are asked for only after the creation steps, since update uses the submit
    // button, the bubbles, the emoji emitter and the coin panel without null checks.
    scheduleUpdate();
    scheduleOnce([this](float) { Enter_Effect(); }, "Enter_Effect", 0.5f);
    // Replaces the guided game's shorter lock.
    Touch_Duration(1.5f);
    return true;
}

// The shared state of a new game, the hand and the overlay, the music and the background.
void Makeup_Dressup_View::startScene() {
    auto& store = eng::store();
    Direction = 1;
    Selected_Level = 1;
    Makeup_Phase = false;
    Emoji_Index = 0;
    // Reads Level_Categories through isDressLevel, so the level must be chosen before the scene is
    // created.
    Default_All_Data_Store();

    // At z 12 the hand and the overlay stay above the popups at 8 and 9 and the submit button at
    // 10.
    MDV_Hand = addChild(Hand_Indication::create(), 12);
    MDV_STN = addChild(Setting_Panel::create(), 12);

    eng::audio().stopBackgroundMusic();
    eng::audio().playBackgroundMusic("Playarea_bg.mp3", true);
    // The track is started even when music is switched off, at volume 0, so it is already playing
    // if the volume is raised later.
    eng::audio().setBackgroundMusicVolume(store.getBool(key::MusicOn) ? kPlayMusicVolume : 0.f);

    Background = addSprite(this, stringFormat("MV_BG_%d.png", Level_Categories), kDesignCentre);
}

// The unlock popup with its buy, watch and close buttons, and the coin trail of a purchase.
void Makeup_Dressup_View::createUnlockPopup() {
    // The unlock popup and its three buttons keep their natural size at the popup's scale.
    Coin_Popup = addHiddenSprite(this, "MV_Coin_Popup.png", {320, 62 - Max_Gap_HEIGHT}, 0.f, 9);
    // A child's scale is multiplied by its parent's, so this factor undoes a popup scale of
    // Item_Scale. If that were 0.5, the button would get 2 and end up at 0.5 times 2, its natural
    // size.
    Coin_Buy_Button = addButton(Coin_Popup, "MV_Coin_Required.png", {360, 52}, 1.f / Item_Scale);
    Coin_Buy_Button->addTouchEventListener(
        [this](eng::Button* b, eng::TouchEventType t) { Coin_Method_Call(b, t); });
    Watch_AD_Button = addButton(Coin_Popup, "MV_Watch_AD.png", {760, 52}, 1.f / Item_Scale);
    Watch_AD_Button->addTouchEventListener(
        [this](eng::Button* b, eng::TouchEventType t) { Reward_Method_Call(b, t); });
    Coin_Close_Button = addButton(Coin_Popup, "BT_CLOSE.png", {1000, 160}, 1.f);
    Coin_Close_Button->addTouchEventListener(
        [this](eng::Button* b, eng::TouchEventType t) { Close_Method_Call(b, t); });

    Unlock_Coin_Follower = addEmitter(this, "CoinFollower.plist", play::kParked, 9);
}

// The model, both phases' panels and the trophy locks of their categories.
void Makeup_Dressup_View::createModelAndPanels() {
    Character_Create();
    Panel_M_Create();
    Panel_D_Create();
    Lock_Item();
}

// The reveal sprites, the phase button, the paint canvas above them, the tool tray and the
// paint hit areas.
void Makeup_Dressup_View::createMakeupTools() {
    Reveal_Sprite = addSprite(this, "", {0, 0}, 0.85f);
    Reveal_Lash_Sprite = addSprite(this, "", {0, 0}, 0.85f);

    // Waits at x 1080, to the right of the 640-wide design; Enter_Effect shows it and moves it 500
    // left to 580.
    Phase_Button = addHiddenSprite(this, "MV_Makeup.png", {1080, 230}, Item_Scale, 5);

    // Attached after the reveal sprites, so it draws above them.
    const eng::Size win = eng::director().getWinSize();
    // Made as large as the window and centred in it, so it covers the whole picture and not just
    // the face.
    auto canvas = eng::Canvas::create(static_cast<int>(win.width), static_cast<int>(win.height));
    canvas->setPosition(win.width / 2, win.height / 2);
    Paint_Canvas = addChild(std::move(canvas));

    Tool_Tray = addSprite(this, "Move_Item_Panel.png", {-454, 316}, 1.f, 9);
    // The node name doubles as a state mark. The tray waits left of the screen at x -454, and the
    // model's layer starts with the same mark.
    Tool_Tray->setName(kSlidOut);
    const eng::Size tray = Tool_Tray->getContentSize();
    Tool_Sprite = addSprite(Tool_Tray, "", {tray.width / 2, tray.height / 2});
    Scale_In_out(Tool_Sprite, 0.f, -1);

    // The areas are created hidden and parked; Dummy_Position gives them their places for the
    // current category.
    for (int k = 1; k <= kPaintAreas; ++k)
        Paint_Area[k] = addHiddenSprite(this, "Dummy.png", play::kParked, 1.5f);
    Dummy_Position();
}

// The stars and the shade of the model's entry.
void Makeup_Dressup_View::createEntryEffect() {
    Star_Particle = addEmitter(this, "MDV_Star_Particls.plist", {332, 30}, 2);
    Star_Particle->setPositionType(eng::Particles::PositionType::Grouped);
    Shade = addSprite(this, "MDV_Shade.png", {332, 110}, 0.f, 2);
    // Anchored at the middle of its lower edge, so the shade grows upward from its foot when it is
    // scaled up from 0.
    Shade->setAnchorPoint({0.5f, 0.f});
    Shade->setOpacity(0);
}

// The coin counter, the not-enough-coins popup, the preview and submit buttons.
void Makeup_Dressup_View::createCounterAndButtons() {
    auto& store = eng::store();
    // The coin panel and the preview button share a layer of their own, which is handed to the
    // display fit as a separate argument.
    Coin_Layer = addChild(eng::Layer::create(), 9);
    Coin_Panel = addSprite(Coin_Layer, "LS_Coin_Panel.png", {522, 1070}, Item_Scale, 9);
    Coin_CNT = store.getInt(key::COIN_STORE);
    const eng::Size coinPanel = Coin_Panel->getContentSize();
    Coin_Label = addLabel(Coin_Panel, stringFormat("%d", Coin_CNT), "IMPACT.TTF", 55,
                          {coinPanel.width / 2 + 25, coinPanel.height / 2 + 5});

    // Hidden by opacity and not by visibility, so a fade alone can bring it up. It is added before
    // the popup at the same z of 8, so it draws beneath it.
    Popup_Shade = addSprite(this, "Black_Screen.png", kDesignCentre, 1.f, 8);
    Popup_Shade->setOpacity(0);
    Not_Enough_Popup = addHiddenSprite(this, "MDV_Not_Enough_Coin.png", kDesignCentre, Item_Scale, 8);
    const eng::Size notEnough = Not_Enough_Popup->getContentSize();
    Not_Enough_OK_Button =
        addButton(Not_Enough_Popup, "BT_Ok.png", {notEnough.width / 2, notEnough.height / 2 - 200}, 1.f);
    Not_Enough_OK_Button->addTouchEventListener(
        [this](eng::Button* b, eng::TouchEventType t) { OK_Method_Call(b, t); });

    Preview_Button = addSprite(Coin_Layer, "BT_Preview.png", {84, 1002 + Max_Gap_HEIGHT}, Item_Scale, 2);
    Preview_Button->setOpacity(0);
    Submit_Button = addHiddenSprite(this, "BT_Submit.png", {320, 75 - Max_Gap_HEIGHT}, Item_Scale, 10);
}

// The countdown, the two avatars and scores, the chat bubbles, the emoji, the opponent and the
// result.
void Makeup_Dressup_View::createCompetitionNodes() {
    auto& store = eng::store();
    Countdown_Value = 4;
    Timer_Sprite = addHiddenSprite(this, "MV_Timer.png", {505, 721}, Item_Scale, 2);
    const eng::Size timer = Timer_Sprite->getContentSize();
    // The format supplies the leading zero, so it suits values from 0 to 9: 4 reads 0:04, while 10
    // would read 0:010.
    Timer_Label = addOutlinedLabel(Timer_Sprite, stringFormat("0:0%d", Countdown_Value), 55,
                                   {timer.width / 2, timer.height / 2 + 100}, 0, eng::Color4B::white(), 1);

    Player_Avatar = addHiddenSprite(this, "CS_AVATAR_1.png", {184, 1050}, 0.25f, 2);
    Opponent_Avatar =
        addHiddenSprite(this, stringFormat("CS_AVATAR_%d.png", Avtar_Change), {496, 1050}, 0.25f, 2);
    Name_Show_No = store.getInt(key::Avatar_Name_NO);
    const eng::Size avatar = Opponent_Avatar->getContentSize();
    // The roster's guarded lookup: a damaged saved index shows no name instead of reading past it.
    Opponent_Name_Label = addLabel(Opponent_Avatar, stringFormat("%s", rosterName(Name_Show_No).c_str()),
                                   "MilkyNice-Clean.ttf", 55, {avatar.width / 2, avatar.height / 2 - 175});

    Player_Score_Label = addOutlinedLabel(this, "0", 55, {173, 229}, 3, eng::Color4B::yellow(), 2);
    Player_Score_Label->setVisible(false);
    Opponent_Score_Label = addOutlinedLabel(this, "0", 55, {498, 229}, 3, eng::Color4B::yellow(), 2);
    Opponent_Score_Label->setVisible(false);

    for (int k = 1; k <= kChatBubbles; ++k) {
        // The first three bubbles wait at y -100, -165 and -230, each lowered further by
        // Max_Gap_HEIGHT. The pictures repeat after five, so a sixth bubble shows picture 1 again.
        const eng::Vec2 at{370, -100 - 65.f * float(k - 1) - Max_Gap_HEIGHT};
        Chat_Bubble[k] = addSprite(this, stringFormat("MDV_Chat_%d.png", (k - 1) % 5 + 1), at, 1.f, 8);
        Chat_Bubble[k]->setOpacity(0);
    }

    Emoji_Particle = addEmitter(this, "Emoji_Follower.plist", {600, -Max_Gap_HEIGHT}, 0);
    Emoji_Particle->setTexture(stringFormat("MDV_Emoji_%d.png", eng::random().uniformInt(1, 4)));
    Emoji_Particle->setPositionType(eng::Particles::PositionType::Grouped);

    Create_Competition();

    Counter_Particle = addEmitter(this, "MDV_Compitition_Counter.plist", play::kParked, 2);
    Result_Shade = addSprite(this, "Black_Screen.png", kDesignCentre, 1.f, 2);
    Result_Shade->setOpacity(0);
    // Starts above the 1136-high design. The drop of 500 in Winner_Ch_Move brings it to 880, the
    // height of Result_Particle.
    Result_Banner = addSprite(this, "", {323, 1380}, Item_Scale, 2);
    Result_Particle = addEmitter(this, "Result_Particle.plist", {323, 880}, 2);
}

// The gift, the trophy progress, the doubling popup, the home button and the win's emitters.
void Makeup_Dressup_View::createRewardNodes() {
    auto& store = eng::store();
    const bool hintsDone = store.getBool(key::First_Time_Hint);
    const float winWidth = eng::director().getWinSize().width;
    Gift_Shade = addSprite(this, "Black_Screen.png", kDesignCentre, 1.f, 2);
    Gift_Shade->setOpacity(0);
    Gift_Box = addHiddenSprite(this, "MDV_Gift_1.png", {320, 1268}, Item_Scale, 2);
    Gift_Ray = addHiddenSprite(this, "MDV_Gift_Ray.png", {320, 768}, Item_Scale, 2);
    Gift_Coins = 100;
    Gift_Amount_Label = addLabel(this, stringFormat("x   %d", Gift_Coins), "IMPACT.TTF", 50, {320, 518}, 2);
    Gift_Amount_Label->setTextColor({220, 214, 105, 255});
    Gift_Amount_Label->setVisible(false);
    // The size is read after the text is set and puts the coin 50 units past its end. A different
    // amount set later would not move the coin by itself.
    const eng::Size amount = Gift_Amount_Label->getContentSize();
    addSprite(Gift_Amount_Label, "Coin.png", {amount.width + 50, amount.height / 2}, 0.4f);
    Get_Coin_Button = addButton(this, "BT_Get_Coin.png", {320, 368}, Item_Scale, 2);
    Get_Coin_Button->setVisible(false);
    Get_Coin_Button->addTouchEventListener(
        [this](eng::Button* b, eng::TouchEventType t) { Get_Coin_Method_Call(b, t); });
    Gift_Coin_Particle = addEmitter(this, "Gift_Coin_Out.plist", {320, 768}, 9);

    Complete_Particle = addEmitter(this, "Complete_Particle.plist", {winWidth / 2, -Max_Gap_HEIGHT}, 2);

    Progress_Back = addHiddenSprite(this, "MV_Progress_Back.png", {320, 462}, Item_Scale, 2);
    const eng::Size back = Progress_Back->getContentSize();
    auto bar = eng::ProgressBar::create("MV_Progress_Up.png");
    bar->setType(eng::ProgressBar::Type::Bar);
    bar->setPosition(back.width / 2, back.height / 2);
    // A change rate of 1 across and 0 up lets only the width follow the percentage, and the
    // midpoint at x 0 holds the left edge still. At 33 percent, the left third of the picture
    // shows.
    bar->setBarChangeRate({1, 0});
    bar->setMidpoint({0, 1});
    bar->setPercentage(0);
    Trophy_Bar = Progress_Back->addChild(std::move(bar));
    Trophy_Icon = addSprite(Progress_Back, "MV_Trophy.png", {0, 30});
    // The saved total has to be read before the label below prints it.
    Collected_Trophy = store.getInt(key::TROPHY_STORE);
    const eng::Size barSize = Trophy_Bar->getContentSize();
    Trophy_Label = addOutlinedLabel(Progress_Back, stringFormat("%d/%d", Collected_Trophy, Trophy_CNT), 70,
                                    {barSize.width / 2, barSize.height / 2}, 0, eng::Color4B::yellow(), -1);

    Double_Popup = addHiddenSprite(this, "MDV_Rewad_Double_Popup.png", kDesignCentre, Item_Scale, 2);
    // The guided first game shows 1500 here, later games 500.
    Reward_Amount_Label =
        addLabel(Double_Popup, hintsDone ? "x 500" : "x 1500", "IMPACT.TTF", 85, {297, 296});
    Reward_Amount_Label->setTextColor({178, 99, 86, 255});
    Double_Check = addHiddenSprite(Double_Popup, "MDV_Reward_Enable.png", {300, 163});
    Double_OK_Button = addSprite(Double_Popup, "BT_Ok.png", {294, 83});

    Home_Button = addHiddenSprite(this, "BT_HOME_STN.png", {328, 100}, Item_Scale, 2);

    Coin_Follower = addEmitter(this, "CoinFollower.plist", {327, 625}, 9);
    Coin_Follower->setDuration(1.0f);
    Winner_Particle_Left = addEmitter(this, "Winner_Particle.plist", {25, 568}, 9);
    Winner_Particle_Right = addEmitter(this, "Winner_Particle.plist", {615, 568}, 9);
    // One effect file serves both sides: x 25 and x 615 each lie 295 from the centre at 320, and
    // the negative scale mirrors the right one.
    Winner_Particle_Right->setScaleX(-1.f);
}

// The guided first game's shade, button and lips hint; the game starts it when hints are not done.
void Makeup_Dressup_View::createHints() {
    const bool hintsDone = eng::store().getBool(key::First_Time_Hint);
    Hint_Shade = addHiddenSprite(this, "Black_Screen.png", kDesignCentre, 1.f, 9);
    Hint_Dress_Button =
        addHiddenSprite(this, isDressLevel() ? "MV_D_2_1.png" : "MV_D_1.png", {581, 964}, Item_Scale, 9);
    Lips_Line_Hint = addHiddenSprite(this, "MDV_Lips_Line_Indication.png", {328, 413}, Item_Scale, 9);

    using namespace eng::act;
    if (hintsDone) {
        Hint_Dress_Button->setTag(1);
    } else {
        // The guided first game: the shade darkens, then the copy of the first category button
        // appears under the tapping hand.
        if (MDV_STN) MDV_STN->Hide_All_Btn();
        // Made visible but transparent, because a fade on a hidden node would not be seen. The
        // shade darkens between 0.7 and 1.0 seconds, and the button follows at 1.3.
        Hint_Shade->setVisible(true);
        Hint_Shade->setOpacity(0);
        Hint_Shade->runAction(seq(wait(0.7f), fadeIn(0.3f)));
        Hint_Dress_Button->runAction(seq(wait(1.3f), show()));
        if (MDV_Hand) MDV_Hand->TapEffect(Hint_Dress_Button->getPosition(), 1.2f, 0.6f, -1, 45);
        Touch_Duration(1.2f);
    }
}

// The scene's own touch listener, then the display fit of everything made so far.
void Makeup_Dressup_View::listenForTouches() {
    auto listener = eng::TouchOneByOneListener::create();
    // Lets a touch go on to listeners behind this one even after the scene has taken it.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](eng::Touch* t) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](eng::Touch* t) { onTouchMoved(t); };
    listener->onTouchEnded = [this](eng::Touch* t) { onTouchEnded(t); };
    listener->onTouchCancelled = [this](eng::Touch* t) { onTouchCancelled(t); };
    // The borrowed pointer has to be taken before the move below, which leaves the local reference
    // empty.
    touchListener = listener.get();
    eng::eventDispatcher().addListenerWithSceneGraphPriority(std::move(listener), this);
    prepareDisplayFit(this, BridgeClass::scaleMyView(), MDV_STN, Coin_Layer);
}

void Makeup_Dressup_View::Character_Create() {
    auto layer = eng::Layer::create();
    layer->setName(kSlidOut);
    layer->setScale(static_cast<float>(model::kFarView.scale));
    layer->setPosition(model::kFarView.at.vec());
    // Lets the single fade of the layer in Enter_Effect bring in the whole model.
    layer->setCascadeOpacityEnabled(true);
    layer->setOpacity(0);
    Character_Layer = addChild(std::move(layer));

    Hair_Back = addSprite(Character_Layer, "", model::kHairBackPlace.vec(), kPartScale, -4);
    for (int i = 1; i <= 4; ++i)
        Body_Sprite[i] = addSprite(Character_Layer, Body_File[i], {0, 0}, kBodyScale, i - 4);
    for (int i = 1; i <= 4; ++i) Body_Sprite[i]->setPosition(model::kBodyPlace[i].vec());
    // Moves the front hand from its first z of 0 to 2, above the body and the parts with a lower
    // z.
    Body_Sprite[4]->setLocalZOrder(2);

    for (int p = kParts; p >= 1; --p) {
        Part_Sprite[p] = addSprite(Character_Layer, "", play::kParked, kPartScale);
        // Goes from layer coordinates through world to scene coordinates, because the overlay is a
        // child of the scene while the part sits in a scaled layer. The parts are still parked at
        // this point; In_Character_Action works the positions out anew when the close view is set
        // up.
        Part_Position[p] =
            convertToNodeSpace(Character_Layer->convertToWorldSpace(Part_Sprite[p]->getPosition()));
        Part_Overlay[p] = addSprite(this, "", play::kParked, kPartScale, 2);
        Dress_Item_Texture(p);
    }
    // The top and the bottom, or the dress in slot 2, are drawn at the body's scale and not at the
    // scale of the smaller parts.
    for (int p : {1, 2}) {
        Part_Sprite[p]->setScale(kBodyScale);
        Part_Overlay[p]->setScale(kBodyScale);
    }

    for (int p = 1; p <= kParts; ++p) Part_Sprite[p]->setPosition(model::kPartPlace[p].at.vec());
    // Must follow the loop above, which has put parts 1 and 2 at their separate places.
    if (isDressLevel()) {
        Part_Sprite[1]->setPosition(play::kParked);
        Part_Sprite[2]->setPosition(model::kDressPlace.vec());
    }
    for (int p = 1; p <= kParts; ++p)
        if (model::kPartPlace[p].z != 0) Part_Sprite[p]->setLocalZOrder(model::kPartPlace[p].z);

    for (int p = kParts; p >= 1; --p) {
        // Takes the part's final z, so this loop has to come after the z orders are set. Each
        // overlay gets a z one step above that of its part.
        Part_Overlay[p]->setLocalZOrder(Part_Sprite[p]->getLocalZOrder() + 1);
        Part_Overlay[p]->setPosition(Part_Position[p]);
    }
}

void Makeup_Dressup_View::Dummy_Position() {
    // Parks the whole set first, so no area of the previous category stays on the face: after
    // blush with eight areas, lips use only four.
    for (int k = 1; k <= kPaintAreas; ++k) {
        Paint_Area[k]->setPosition(play::kParked);
        Paint_Area[k]->setTag(-1);
    }
    static const std::vector<eng::Vec2> kLips = {{284, 418}, {328, 424}, {379, 425}, {332, 400}};
    static const std::vector<eng::Vec2> kBlush = {{163, 553}, {228, 542}, {191, 497}, {280, 507},
                                                  {370, 544}, {453, 551}, {497, 504}, {426, 490}};
    static const std::vector<eng::Vec2> kEyes = {{179, 624}, {224, 639}, {259, 618},
                                                 {390, 623}, {435, 640}, {473, 616}};
    static const std::vector<eng::Vec2> kBrows = {{158, 686}, {209, 686}, {266, 671},
                                                  {377, 670}, {438, 688}, {507, 705}};
    // Categories 1 and 3, hair and eyeballs, have no paint areas; the empty list leaves the whole
    // set parked.
    static const std::vector<eng::Vec2> kNone;
    const std::vector<eng::Vec2>* areas = &kNone;
    switch (Makeup_Category) {
        case 2:
            areas = &kLips;
            break;
        case 4:
            areas = &kBlush;
            break;
        // Eyelashes and eye shadow share the points around the eyes.
        case 5:
        case 6:
            areas = &kEyes;
            break;
        case 7:
            areas = &kBrows;
            break;
        default:
            break;
    }
    // The lists count from 0 and the areas from 1. A list must not be longer than kPaintAreas; the
    // longest is the one for blush, with eight points.
    for (size_t k = 0; k < areas->size(); ++k) Paint_Area[k + 1]->setPosition((*areas)[k]);
}

void Makeup_Dressup_View::Enter_Effect() {
    eng::audio().playEffect("Character_Come.mp3");
    Star_Particle->resetSystem();

    using namespace eng::act;
    // The shade grows for 0.25 seconds, holds for 0.5 and fades for 0.5, so it is gone after 1.25.
    // The model fades in meanwhile, between 0.2 and 0.7.
    Shade->runAction(
        seq(together(fadeTo(0.25f, 255), scaleTo(0.25f, Item_Scale)), wait(0.5f), fadeTo(0.5f, 0)));
    Character_Layer->runAction(seq(wait(0.2f), fadeTo(0.5f, 255)));

    Side_D_Panel_In_Out();
    // During the guided game the strip comes in only once the hint button is tapped.
    if (eng::store().getBool(key::First_Time_Hint)) Bottom_D_Panel_In_Out();

    // The button was created hidden, so it has to be shown before the slide can be seen.
    Phase_Button->runAction(seq(show(), easeBackOut(moveBy(0.5f, {-500, 0}))));
}

void Makeup_Dressup_View::Out_Character_Action() {
    // The paint and the reveal sprites are only hidden here, not cleared.
    Paint_Canvas->setVisible(false);
    Reveal_Sprite->setVisible(false);
    Reveal_Lash_Sprite->setVisible(false);
    // Gives the third body sprite its far-view picture, place and scale again, whatever the close
    // view left there.
    Body_Sprite[3]->setTexture("MV_Body.png");
    Body_Sprite[3]->setPosition(model::kBodyPlace[3].vec());
    Body_Sprite[3]->setScale(kBodyScale);
    Body_Sprite[3]->setVisible(true);
    for (int p = 1; p <= kParts; ++p) {
        // The parts inside the layer take over again, so the figure moves and scales as one with
        // Character_Layer.
        Part_Sprite[p]->setVisible(true);
        Part_Overlay[p]->setVisible(false);
    }
}

void Makeup_Dressup_View::In_Character_Action() {
    // In the close view the scene-level overlays stand in for the parts, so paint can go
    // between them.
    for (int p = kParts; p >= 1; --p) {
        // Worked out afresh because the layer may have been moved or scaled since the last time.
        // Call this once the layer stands in its close place, or the overlays will miss the
        // figure.
        Part_Position[p] =
            convertToNodeSpace(Character_Layer->convertToWorldSpace(Part_Sprite[p]->getPosition()));
        Part_Overlay[p]->setVisible(false);
        Part_Sprite[p]->setVisible(false);
        // Only overlays tagged 1 appear, the same mark Enter_Compitition_Character reads to see
        // what the model wears.
        if (Part_Overlay[p]->getTag() == 1) Part_Overlay[p]->setVisible(true);
        Part_Overlay[p]->setPosition(Part_Position[p]);
    }
}

void Makeup_Dressup_View::Progress_Text_Update() {
    // Counts up from the total before the win, which Winner_Ch_Move put into Shown_Trophy: going
    // from 24 to 36, the first run shows 25.
    ++Shown_Trophy;
    Trophy_Label->setString(stringFormat("%d/%d", Shown_Trophy, Trophy_CNT));
}
