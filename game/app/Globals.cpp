// Definitions of the process-wide globals and their values at process start, each written once:
// the same list defines them and puts them back in resetGlobals().
#include "app/Globals.h"

#include "engine/core/Random.h"
#include "engine/runtime/Services.h"

// (type, name, value at process start)
#define ROUGELINE_GLOBALS(X)                 \
    X(eng::Size, Device_SIZE, (eng::Size{})) \
    X(float, Max_ScaleX, 1.f)                \
    X(float, Max_ScaleY, 1.f)                \
    X(float, Max_Gap_WIDTH, 0.f)             \
    X(float, Max_Gap_HEIGHT, 0.f)            \
    X(float, Store_Height, 0.f)              \
    X(float, Store_scale, 0.f)               \
    X(float, Device_Height, 0.f)             \
    X(bool, IS_NET_ON, false)                \
    X(int, Direction, 1)                     \
    X(int, Selected_Level, 1)                \
    X(int, Level_Categories, 1)              \
    X(int, Categories_Move, 10)              \
    X(int, Avtar_Change, 2)                  \
    X(int, Name_Show_No, 2)                  \
    X(int, Trophy_CNT, 36)                   \
    X(int, Level_NO, 1)                      \
    X(int, Collected_Trophy, 0)              \
    X(int, Coin_CNT, 0)                      \
    X(bool, PopupOpen, false)                \
    X(bool, Icon_Show_true, false)           \
    X(std::atomic<bool>, AD_Unlock, false)   \
    X(int, Winner_Random, 0)                 \
    X(float, Per_Fill, 0.f)                  \
    X(Setting_Panel*, LS_STN, nullptr)       \
    X(Setting_Panel*, CS_STN, nullptr)       \
    X(Setting_Panel*, AS_STN, nullptr)       \
    X(Setting_Panel*, MDV_STN, nullptr)      \
    X(Hand_Indication*, LS_HAND, nullptr)    \
    X(Hand_Indication*, MDV_Hand, nullptr)

#define ROUGELINE_DEFINE(type, name, value) type name = value;
ROUGELINE_GLOBALS(ROUGELINE_DEFINE)
#undef ROUGELINE_DEFINE

const float Item_Scale = 0.6f;
std::string Avtar_Name[30];

void resetGlobals() {
#define ROUGELINE_RESET(type, name, value) name = value;
    ROUGELINE_GLOBALS(ROUGELINE_RESET)
#undef ROUGELINE_RESET
    // A fresh process starts at 10; every start of the game draws it.
    Categories_Move = eng::random().uniformInt(10, 14);
    for (auto& n : Avtar_Name) n.clear();
}
