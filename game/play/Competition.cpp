// The competition: the opponent's figure (dressed at random when the scene is built), the judged
// show after submitting, and the scene's every-frame routine.
#include "app/DisplayFit.h"
#include "app/Globals.h"
#include "app/SavedProgress.h"
#include "app/SceneKit.h"
#include "engine/runtime/Engine.h"
#include "play/Makeup_Dressup_View.h"
#include "play/ModelGeometry.h"

namespace {

constexpr eng::Vec2 kParked{Makeup_Dressup_View::kPark, Makeup_Dressup_View::kPark};

}  // namespace

void Makeup_Dressup_View::Create_Competition() {
    auto layer = eng::Layer::create();
    layer->setScale(0.18f);
    layer->setPosition(177, 330);
    layer->setCascadeOpacityEnabled(true);
    layer->setOpacity(0);
    Opponent_Layer = addChild(std::move(layer));

    Opponent_Hair_Back = addSprite(Opponent_Layer, "", model::kHairBackPlace, 0.85f, -4);
    for (int i = 1; i <= 4; ++i)
        Opponent_Body[i] = addSprite(Opponent_Layer, Body_File[i], model::kBodyPlace[i], 2.f, i - 4);
    Opponent_Body[4]->setLocalZOrder(2);

    auto& random = eng::random();
    int purse = 1;
    for (int p = kParts; p >= 1; --p) {
        Opponent_Part[p] = addSprite(Opponent_Layer, "", kParked, 0.85f);
        const char* prefix = Part_Prefix[p].c_str();
        if (p == 1 || p == 2) {
            Opponent_Part[p]->setTexture(
                StringFormat("%s%d_%d.png", prefix, Level_Categories, random.uniformInt(2, 10)));
        } else if (p == 9) {
            const int n = random.uniformInt(1, 10);
            Opponent_Part[p]->setTexture(StringFormat("%s%d.png", prefix, n));
            Opponent_Hair_Back->setTexture(StringFormat("MV_Hair_Back_%d.png", n));
        } else if (p == 14) {
            purse = random.uniformInt(1, 10);
            Opponent_Part[p]->setTexture(StringFormat("%s%d.png", prefix, purse));
        } else {
            Opponent_Part[p]->setTexture(StringFormat("%s%d.png", prefix, random.uniformInt(1, 10)));
        }
    }

    Opponent_Part[1]->setScale(2.f);
    Opponent_Part[2]->setScale(2.f);
    if (isDressLevel()) {
        Opponent_Part[1]->setPosition(kParked);
        Opponent_Part[2]->setPosition(model::kDressPlace);
    } else {
        Opponent_Part[1]->setPosition(model::kPartPlace[1].at);
        Opponent_Part[2]->setPosition(model::kPartPlace[2].at);
    }
    for (int p = 3; p <= kParts; ++p) {
        // The purse stays in the hand that holds the one drawn.
        Opponent_Part[p]->setPosition(p == 14 ? Purse_Position[purse] : model::kPartPlace[p].at);
        Opponent_Part[p]->setLocalZOrder(model::kPartPlace[p].z);
    }
}

// The judged show; filled in with the result flow.
void Makeup_Dressup_View::Enter_Compitition_Character() {}
void Makeup_Dressup_View::Main_Ch_Counter() {}
void Makeup_Dressup_View::Avtar_Ch_Counter() {}
void Makeup_Dressup_View::Winner_Ch_Move() {}
void Makeup_Dressup_View::competitionFrame() {}

void Makeup_Dressup_View::update(float) {
    if (eng::store().getBool(key::First_Time_Hint)) {
        Disable_Scroll_Method();
        competitionFrame();
    }
    Apply_Display_Fit(this, MDV_STN, Coin_Layer);
    Coin_Target_Y = Coin_Panel->getPositionY() + (Device_Height != 0.f ? 60.f : 0.f);
}
