// Definitions of the process-wide globals and their values at process start.
#include "app/Globals.h"

#include "engine/core/Random.h"
#include "engine/runtime/Services.h"

eng::Size Device_SIZE{0.f, 0.f};
float Max_ScaleX = 1.f;
float Max_ScaleY = 1.f;
float Max_Gap_WIDTH = 0.f;
float Max_Gap_HEIGHT = 0.f;
float Store_Height = 0.f;
float Store_scale = 0.f;
float Device_Height = 0.f;

const float Item_Scale = 0.6f;
bool IS_NET_ON = false;
int Direction = 1;
int Selected_Level = 1;
int Level_Categories = 1;
int Categories_Move = 10;
int Avtar_Change = 2;
int Name_Show_No = 2;
int Trophy_CNT = 36;
int Level_NO = 1;
int Collected_Trophy = 0;
int Coin_CNT = 0;
bool PopupOpen = false;
bool Icon_Show_true = false;
std::atomic<bool> AD_Unlock{false};
int Winner_Random = 0;
float Per_Fill = 0.f;
std::string Avtar_Name[30];

Setting_Panel* LS_STN = nullptr;
Setting_Panel* CS_STN = nullptr;
Setting_Panel* AS_STN = nullptr;
Setting_Panel* MDV_STN = nullptr;
Hand_Indication* LS_HAND = nullptr;
Hand_Indication* MDV_Hand = nullptr;

void resetGlobals() {
    Device_SIZE = {0.f, 0.f};
    Max_ScaleX = 1.f;
    Max_ScaleY = 1.f;
    Max_Gap_WIDTH = 0.f;
    Max_Gap_HEIGHT = 0.f;
    Store_Height = 0.f;
    Store_scale = 0.f;
    Device_Height = 0.f;
    IS_NET_ON = false;
    Direction = 1;
    Selected_Level = 1;
    Level_Categories = 1;
    Categories_Move = eng::random().uniformInt(10, 14);
    Avtar_Change = 2;
    Name_Show_No = 2;
    Trophy_CNT = 36;
    Level_NO = 1;
    Collected_Trophy = 0;
    Coin_CNT = 0;
    PopupOpen = false;
    Icon_Show_true = false;
    AD_Unlock = false;
    Winner_Random = 0;
    Per_Fill = 0.f;
    for (auto& n : Avtar_Name) n.clear();
    LS_STN = CS_STN = AS_STN = MDV_STN = nullptr;
    LS_HAND = MDV_Hand = nullptr;
}
