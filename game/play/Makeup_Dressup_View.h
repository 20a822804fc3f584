// The play scene: the model, its two phases (dress-up and makeup), the item panels, the unlock
// economy, the guided first game and the competition. One class split by concern, one source
// file per concern under game/play/; this header holds every field and routine, its routines
// filed under one section a file, in the order of the files and of the routines in each.
//
// Numbering: makeup categories 1..7, dress-up categories 1..9, parts 1..16, items 0..10. Every
// per-category, per-part and per-item array has 25 slots and is indexed directly by the number
// (slot 0 of category and part arrays is never used).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bridge/Pelorin.h"
#include "engine/core/Math.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Input.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Particles.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Widget.h"

class Makeup_Dressup_View : public eng::Layer, public PelorinRewardListener {
public:
    static constexpr int kSlots = 25;
    static constexpr int kMakeupCategories = 7;
    static constexpr int kDressCategories = 9;
    static constexpr int kParts = 16;
    static constexpr int kLastItem = 10;
    static constexpr int kPaintAreas = 15;
    static constexpr int kChatBubbles = 20;
    // An item bought with coins costs this much.
    static constexpr int kItemPrice = 2500;
    // Idle nodes wait here, far outside any screen.
    static constexpr float kPark = 100000000.f;

    // Widget states kept on the widgets. A panel's, the tool tray's and the model layer's name
    // is its slide state; a trophy-locked category button is named "1", and so is the preview
    // button once the guided game has had its one preview.
    static constexpr const char* kSlidIn = "IN";
    static constexpr const char* kSlidOut = "OUT";
    static constexpr const char* kTrophyLocked = "1";
    static constexpr const char* kPreviewSpent = "1";
    // The guided game's step, kept as Background's tag: -1 (the engine's default) at creation,
    // then the phase button is next, the game has switched to makeup, a painted item is chosen.
    static constexpr int kHintStepStart = -1;
    static constexpr int kHintStepPhaseNext = 1;
    static constexpr int kHintStepMakeup = 2;
    static constexpr int kHintStepPainting = 3;

    // --- catalog and state (Catalog.cpp) -----------------------------------------------------
    void Default_All_Data_Store();
    // A dress level shows a full dress instead of top and bottom.
    bool isDressLevel() const;
    // Whether a trophy-locked category table lists `category` with more trophies than owned.
    bool isMakeupCategoryLocked(int category) const;
    bool isDressCategoryLocked(int category) const;
    // Whether the saved item key of (category, item) reads exactly 1.
    bool isItemOwned(bool makeup, int category, int item) const;
    // Picture names of item `item` of dress-up category `d`: on the model and in the strip.
    std::string dressUseTexture(int d, int item) const;
    std::string dressThumbTexture(int d, int item) const;
    // The display-fit scale of the item strips (1.0 in the design frame).
    static float stripScale();

    // --- competition (Competition.cpp) -------------------------------------------------------
    void Create_Competition();
    void Enter_Compitition_Character();
    // One score spark from `from` to `label`; `score` runs when it arrives.
    void sendScoreSpark(eng::Vec2 from, eng::Label* label, std::function<void()> score);
    void Main_Ch_Counter();
    void Avtar_Ch_Counter();
    // The ad break over the result, except in the guided first game.
    void pushAdBreak();
    void Winner_Ch_Move();
    // The competition's share of the every-frame routine (chat and emoji while judging).
    void competitionFrame();
    void update(float dt) override;

    // --- creation (Creation.cpp) -------------------------------------------------------------
    static eng::Ref<eng::Scene> createScene();
    static eng::Ref<Makeup_Dressup_View> create();
    ~Makeup_Dressup_View() override;
    // Leaving the scene (replaced or torn down) ends any wait for a rewarded ad.
    void cleanup() override;
    // Makes every node in a fixed order, one creation step after another.
    bool init() override;
    void startScene();
    void createUnlockPopup();
    void createModelAndPanels();
    void createMakeupTools();
    void createEntryEffect();
    void createCounterAndButtons();
    void createCompetitionNodes();
    void createRewardNodes();
    void createHints();
    void listenForTouches();
    void Character_Create();
    void Dummy_Position();
    void Enter_Effect();
    void Out_Character_Action();
    void In_Character_Action();
    void Progress_Text_Update();

    // --- dress-up (Dressup.cpp) --------------------------------------------------------------
    void Dress_Item_Texture(int p);
    void Set_Dressup_ContentSize_Method(float x, int first, int last, int count);
    void Apply_Dressup_Item();
    // The preview rule shared by makeup and dress-up: the preview button turns fully opaque
    // when exactly five categories (makeup and dress-up together) have been used.
    void previewCheck();
    void Zoom_In_Out();
    void Dressup_Zoom();

    // --- dress-up taps (DressupTaps.cpp) -----------------------------------------------------
    void Side_D_Panel_Click(eng::Button* sender, eng::TouchEventType type);
    void Bottom_D_Panel_Click(eng::Button* sender, eng::TouchEventType type);

    // --- hints (Hints.cpp) -------------------------------------------------------------------
    void Text_Close();
    void Indication_Call();

    // --- makeup (Makeup.cpp) -----------------------------------------------------------------
    static bool isMakeupCategory(int c);
    // The picture of item `item` of makeup category `c` on the model.
    std::string makeupPicture(int c, int item) const;
    // Where part `p` of the model sits in the scene's own space.
    eng::Vec2 partInScene(int p) const;
    // The chosen item of the current makeup category carries no coin badge.
    bool selectedMakeupOwned() const;
    void Apply_Makeup_Item();
    void Move_Panel_In_OUT();
    // Puts a tool left off its tray back on it, pulsing, before the tray shows again.
    void restToolOnTray();
    // Ends a painting hint still showing when its tray leaves.
    void endPaintingHint();
    // The held tool follows the finger and paints the areas it passes (a step of the touch chain).
    void toolMoved(eng::Touch* touch);
    void Makeup_Visit();
    void Move_Smooth(eng::Vec2 from, eng::Vec2 to);
    void Clear_Texture();
    void Makeup_Particle_Call();

    // --- makeup taps (MakeupTaps.cpp) --------------------------------------------------------
    // A makeup panel tap is dropped while any of these animates or a popup is open.
    bool makeupPanelsBusy() const;
    void Side_M_Panel_Click(eng::Button* sender, eng::TouchEventType type);
    void Bottom_M_Panel_Click(eng::Button* sender, eng::TouchEventType type);

    // --- panels (Panels.cpp) -----------------------------------------------------------------
    void Panel_M_Create();
    void Panel_D_Create();
    void Side_M_Panel_In_Out();
    void Side_D_Panel_In_Out();
    void Bottom_M_Panel_In_Out();
    void Bottom_D_Panel_In_Out();
    void Set_Makeup_ContentSize_Method(float startX, int first, int last, int count);
    void Side_Panel_Makeup_Selected_Effect();
    void Side_Panel_Dressup_Selected_Effect();
    void Bottom_Panel_Makeup_Selected_Effect();
    void Bottom_Panel_Dressup_Selected_Effect();
    void Disable_Scroll_Method();

    // --- phase switch and the tool's hold (PhaseFlow.cpp) -------------------------------------
    // No panel, phase button or coin panel is sliding.
    bool panelsSettled() const;
    void phaseSwitchFlow();
    void pickUpTool(eng::Touch* touch, eng::Vec2 trayPoint);
    void toolReleased(eng::Touch* touch);
    // Ends the hold of the tool as a lifted finger does.
    void releaseTool();

    // --- photo of the look (Photo.cpp) -------------------------------------------------------
    // The styled model alone on a transparent background, drawn at the close view's scale (one
    // unit a pixel, smaller only past kPhotoMaxSide) into an offscreen canvas: straight-alpha
    // RGBA rows, top row first. False without a renderer that can read pictures back. The scene
    // is left exactly as it was.
    bool lookPhoto(std::vector<uint8_t>& rgba, int& width, int& height);
    static constexpr float kPhotoMaxSide = 4096.f;

    // --- preview, submit and home (ResultFlow.cpp) -------------------------------------------
    void previewFlow();
    void submitFlow();
    void homeFlow();

    // --- win payment and gift (Rewards.cpp) --------------------------------------------------
    // Shows Coin_CNT on the counter and saves it at once: every change of the coins goes out here.
    void saveCoins();
    // The win payment in coins: 500 (1500 in the guided first game), twice that when doubled.
    static int winPayment(bool doubled, bool hintsDone);
    // The reward OK tapped: its pulse, then rewardOkPressed.
    void rewardOkFlow();
    // The reward OK after its pulse: asks for the doubling ad or pays the single amount.
    void rewardOkPressed();
    // Calls off a doubling ad still awaited: its poll stops and the listener goes.
    void cancelDoubleAd();
    void Rewad_OK_Schedule();
    // The coin trail from the result to the counter; pays `amount` when it lands, then the gift.
    void winCoinTrail(int amount);
    void Gift_Open();
    void Get_Coin_Method_Call(eng::Button* sender, eng::TouchEventType type);

    // --- touches and input locks (Touch.cpp) -------------------------------------------------
    void Touch_Enable();
    void Touch_Disable();
    void Touch_Duration(float t);
    void Tap_Sound();
    bool onTouchBegan(eng::Touch* touch);
    void onTouchMoved(eng::Touch* touch);
    void onTouchEnded(eng::Touch* touch);
    // A cancelled touch (input switched off under the finger) ends like a lifted one.
    void onTouchCancelled(eng::Touch* touch);

    // --- item locks and rewarded unlocks (Unlocks.cpp) ---------------------------------------
    // The rewarded unlock waiting for its ad: what was asked for, captured when asked.
    struct PendingUnlock {
        bool active = false;
        bool makeup = false;
        int category = 0;
        int item = 0;
        // The item is stored as the category's choice while its ad is awaited; `previous` is
        // the owned choice it replaced, given back unless the item is paid for.
        bool chosen = false;
        int previous = 0;
    };
    void Lock_Item();
    // The unlock a tap on buy or watch asks for: phase, category and the pending item now.
    PendingUnlock pendingTarget() const;
    // Stores the pending item as the current category's choice (by phase).
    void choosePending();
    // The choice of (phase, category) in the selection tables; null outside them.
    int* choiceOf(bool makeup, int category);
    // Gives the category of an unpaid rewarded item back the owned choice it replaced, so the
    // model, the strip and the tray never show an item the player does not own.
    void restoreUnpaidChoice();
    // Hides the coin popup; an item asked for there and not paid stops being the choice.
    void putCoinPopupAway();
    void Coin_Method_Call(eng::Button* sender, eng::TouchEventType type);
    // The coins of a purchase of `target` have reached the strip: pays and unlocks, unless an ad
    // has unlocked the same item meanwhile.
    void coinsLanded(const PendingUnlock& target);
    void Coin_Popup_Open();
    void OK_Method_Call(eng::Button* sender, eng::TouchEventType type);
    void Coin_Popup_Close();
    void Reward_Method_Call(eng::Button* sender, eng::TouchEventType type);
    void Reward_Call();
    void Close_Method_Call(eng::Button* sender, eng::TouchEventType type);
    void AD_Schedule();
    // Hides the badges of items that are now owned in what both strips show.
    void refreshLockBadges();
    // Ends the wait for a rewarded unlock: the listener is removed and the poll stopped. An
    // item still unpaid gives its category back the choice it replaced.
    void stopRewardWait();
    void onRewardAdLoaded() override;
    void onRewardAdFailedToLoad() override;
    void onUserEarnedReward() override;

    // --- inline ------------------------------------------------------------------------------
    // The dress-up category the model's zoom follows: the one whose strip is shown while a
    // locked category's message is up.
    int zoomDressCategory() const { return Category_Popup_Shown ? Last_Dress_Category : Dress_Category; }

    // --- catalog tables (filled once by Default_All_Data_Store) ------------------------------
    std::string Part_Prefix[kSlots];
    std::string Makeup_Thumb_Prefix[kSlots];
    std::string Dress_Thumb_Prefix[kSlots];
    std::string Particle_File[kSlots];
    std::string Body_File[kSlots];
    int Makeup_Part_Index[kSlots] = {};
    int Dress_Part_Index[kSlots] = {};
    int Makeup_Lock_Category[kSlots] = {};
    int Makeup_Lock_Trophies[kSlots] = {};
    int Dress_Lock_Category[kSlots] = {};
    int Dress_Lock_Trophies[kSlots] = {};
    eng::Vec2 Purse_Position[kSlots];
    eng::Vec2 Player_Score_From[kSlots];
    eng::Vec2 Opponent_Score_From[kSlots];
    eng::Vec2 Part_Position[kSlots];

    // --- nodes (non-owning; the scene graph owns them) ---------------------------------------
    eng::Sprite* Background = nullptr;
    eng::Layer* Coin_Layer = nullptr;
    eng::Layer* Character_Layer = nullptr;
    eng::Sprite* Body_Sprite[kSlots] = {};
    eng::Sprite* Part_Sprite[kSlots] = {};
    eng::Sprite* Part_Overlay[kSlots] = {};
    eng::Sprite* Hair_Back = nullptr;
    eng::Sprite* Paint_Area[kSlots] = {};
    eng::Sprite* Chat_Bubble[kSlots] = {};
    eng::Sprite* Shade = nullptr;

    eng::Sprite* Player_Avatar = nullptr;
    eng::Sprite* Opponent_Avatar = nullptr;
    eng::Label* Opponent_Name_Label = nullptr;
    eng::Label* Player_Score_Label = nullptr;
    eng::Label* Opponent_Score_Label = nullptr;
    eng::Sprite* Timer_Sprite = nullptr;
    eng::Label* Timer_Label = nullptr;
    eng::Sprite* Result_Banner = nullptr;
    eng::Sprite* Result_Shade = nullptr;
    eng::Sprite* Home_Button = nullptr;

    eng::Sprite* Coin_Panel = nullptr;
    eng::Label* Coin_Label = nullptr;

    eng::Sprite* Coin_Popup = nullptr;
    eng::Button* Coin_Buy_Button = nullptr;
    eng::Button* Watch_AD_Button = nullptr;
    eng::Button* Coin_Close_Button = nullptr;
    eng::Sprite* Popup_Shade = nullptr;
    eng::Sprite* Not_Enough_Popup = nullptr;
    eng::Button* Not_Enough_OK_Button = nullptr;

    eng::Sprite* Gift_Shade = nullptr;
    eng::Sprite* Gift_Box = nullptr;
    eng::Sprite* Gift_Ray = nullptr;
    eng::Button* Get_Coin_Button = nullptr;
    eng::Label* Gift_Amount_Label = nullptr;
    eng::Sprite* Double_Popup = nullptr;
    eng::Sprite* Double_Check = nullptr;
    eng::Sprite* Double_OK_Button = nullptr;
    eng::Label* Reward_Amount_Label = nullptr;

    eng::Sprite* Progress_Back = nullptr;
    eng::ProgressBar* Trophy_Bar = nullptr;
    eng::Sprite* Trophy_Icon = nullptr;
    eng::Label* Trophy_Label = nullptr;

    eng::Sprite* Preview_Button = nullptr;
    eng::Sprite* Submit_Button = nullptr;
    eng::Sprite* Phase_Button = nullptr;

    eng::Sprite* Hint_Shade = nullptr;
    eng::Sprite* Hint_Dress_Button = nullptr;
    eng::Sprite* Lips_Line_Hint = nullptr;

    eng::Sprite* Tool_Tray = nullptr;
    eng::Sprite* Tool_Sprite = nullptr;
    eng::Canvas* Paint_Canvas = nullptr;
    eng::Sprite* Reveal_Sprite = nullptr;
    eng::Sprite* Reveal_Lash_Sprite = nullptr;

    eng::Sprite* Makeup_Bottom_Panel = nullptr;
    eng::ScrollStrip* Makeup_Strip = nullptr;
    eng::Button* Makeup_Slot[kSlots] = {};
    eng::Sprite* Makeup_Item_Image[kSlots] = {};
    eng::Sprite* Makeup_Lock[kSlots] = {};
    eng::Sprite* Makeup_Side_Panel = nullptr;
    eng::ScrollStrip* Makeup_Side_Strip = nullptr;
    eng::Button* Makeup_Category_Button[kSlots] = {};
    eng::Sprite* Makeup_Category_Popup[kSlots] = {};

    eng::Sprite* Dress_Bottom_Panel = nullptr;
    eng::ScrollStrip* Dress_Strip = nullptr;
    eng::Button* Dress_Slot[kSlots] = {};
    eng::Sprite* Dress_Item_Image[kSlots] = {};
    eng::Sprite* Dress_Lock[kSlots] = {};
    eng::Sprite* Dress_Side_Panel = nullptr;
    eng::ScrollStrip* Dress_Side_Strip = nullptr;
    eng::Button* Dress_Category_Button[kSlots] = {};
    eng::Sprite* Dress_Category_Popup[kSlots] = {};

    eng::Particles* Star_Particle = nullptr;
    eng::Particles* Coin_Follower = nullptr;
    eng::Particles* Unlock_Coin_Follower = nullptr;
    eng::Particles* Emoji_Particle = nullptr;
    eng::Particles* Counter_Particle = nullptr;
    eng::Particles* Result_Particle = nullptr;
    eng::Particles* Complete_Particle = nullptr;
    eng::Particles* Winner_Particle_Left = nullptr;
    eng::Particles* Winner_Particle_Right = nullptr;
    eng::Particles* Gift_Coin_Particle = nullptr;

    // --- selection and progress state --------------------------------------------------------
    int Makeup_Category = 1;
    int Last_Makeup_Category = 0;
    int Makeup_Selected[kSlots] = {};
    bool Makeup_Used[kSlots] = {};
    int Pending_Makeup_Item = 0;
    int Dress_Category = 1;
    int Last_Dress_Category = 1;
    int Dress_Selected[kSlots] = {};
    bool Dress_Used[kSlots] = {};
    int Pending_Item = 0;
    bool Makeup_Phase = false;
    bool Category_Popup_Shown = false;
    bool Canvas_Dirty = false;
    bool Tool_Held = false;
    eng::Vec2 Category_Popup_Position;
    eng::Vec2 Touch_Point;
    // Paint stamps of the latest drag step: retained, drawn into the canvas, never attached.
    std::vector<eng::Ref<eng::Sprite>> Stroke_Stamps;
    int Countdown_Value = 4;
    int Gift_Coins = 100;
    int Shown_Trophy = 0;
    int Emoji_Index = 0;
    float Coin_Target_Y = 0.f;

    // --- competition state -------------------------------------------------------------------
    eng::Layer* Opponent_Layer = nullptr;
    eng::Sprite* Opponent_Hair_Back = nullptr;
    eng::Sprite* Opponent_Body[kSlots] = {};
    eng::Sprite* Opponent_Part[kSlots] = {};
    bool Player_Wins = false;
    int Player_Score = 0;
    int Opponent_Score = 0;
    int Player_Ticks = 0;
    int Opponent_Ticks = 0;
    std::string Dress_Texture_Name;

    // --- our own state -----------------------------------------------------------------------
    PendingUnlock pendingUnlock;
    // The category each item strip was last filled with.
    int makeupStripCategory = 0;
    int dressStripCategory = 0;
    // The listener is registered with the ad service while a reward is awaited.
    bool rewardListenerSet = false;
    eng::TouchOneByOneListener* touchListener = nullptr;
    // The touch that holds the tool: only it moves and releases it.
    int toolTouchId = 0;
    // Snapshots of the face taken into the paint canvas in this scene (one per painting).
    int snapshotCount = 0;
    // The win payment is on its way (or paid): further OKs and doubling answers pay nothing.
    bool winPaying = false;
    // A doubling ad for the win payment is awaited.
    bool doubleAdWaiting = false;
};
