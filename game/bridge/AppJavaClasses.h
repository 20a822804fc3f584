// Class paths of the app's Java side: the ad SDK's facade and rewarded-ad class, the activity and
// the connectivity class. The game calls them; the host stand-in answers for them off-phone; the
// Java sources in java/ live at the same paths.
#pragma once

#include <string_view>

namespace appjava {

inline constexpr std::string_view kAdFacade = "com/rougeline/ads/Pelorin";
inline constexpr std::string_view kRewardedAd = "com/rougeline/ads/PelorinRewardedAdmob";
inline constexpr std::string_view kActivity = "com/rougeline/app/AppActivity";
inline constexpr std::string_view kConnectivity = "com/rougeline/app/Connectivity";

}  // namespace appjava
