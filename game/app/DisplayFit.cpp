// Placeholder until start-up lands.
#include "app/DisplayFit.h"

void Compute_Display_Fit(float, float) {}
void Apply_Display_Fit(eng::Node*, Setting_Panel*, eng::Node*) {}
