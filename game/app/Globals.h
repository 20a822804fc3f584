// Process-wide game state that outlives a scene: the display-fit numbers, the shared globals of
// saved progress, and the per-scene overlay and hand pointers (non-owning; valid while their
// scene runs).
#pragma once

#include <atomic>
#include <string>

#include "engine/core/Math.h"

class Setting_Panel;
class Hand_Indication;

// Display fit (written at start-up; Device_Height and Max_Gap_HEIGHT also every frame).
extern eng::Size Device_SIZE;
extern float Max_ScaleX;
extern float Max_ScaleY;
extern float Max_Gap_WIDTH;
extern float Max_Gap_HEIGHT;
extern float Store_Height;
extern float Store_scale;
extern float Device_Height;

// Shared globals.
extern const float Item_Scale;  // 0.6, never changed
extern bool IS_NET_ON;
extern int Direction;
extern int Selected_Level;
extern int Level_Categories;
extern int Categories_Move;
extern int Avtar_Change;
extern int Name_Show_No;
extern int Trophy_CNT;
extern int Level_NO;
extern int Collected_Trophy;
extern int Coin_CNT;
extern bool PopupOpen;
extern bool Icon_Show_true;
extern std::atomic<bool> AD_Unlock;  // set by the rewarded-ad listener, possibly on another thread
extern int Winner_Random;
extern float Per_Fill;
extern std::string Avtar_Name[30];

extern Setting_Panel* LS_STN;
extern Setting_Panel* CS_STN;
extern Setting_Panel* AS_STN;
extern Setting_Panel* MDV_STN;
extern Hand_Indication* LS_HAND;
extern Hand_Indication* MDV_Hand;

// Puts every global back to its value at process start (Categories_Move drawn 10..14 from the
// shared random engine). Start-up calls it first, so each run of the game in one process (tests)
// starts as a fresh process would.
void resetGlobals();
