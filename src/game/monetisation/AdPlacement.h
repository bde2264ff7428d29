/*
 * Collects the ad placement names as compile-time strings, split by prefix into ad_interstitial_
 * and ad_rewarded_. Since the same text also keys the show counters, changing a value separates a
 * placement from the counts kept under its old name, while renaming only the constant does not.
 */
#pragma once
// The ad placement names: what the game passes with its ad requests and to
// the SDK, and the keys of the per-placement show counters.

namespace game {

// Holds no state and needs no instance. The members point to string literals, which live as long
// as the program, so the pointers can be kept without copying. Comparing two of them with ==
// compares addresses; compare the text instead.
class AdPlacement {
public:
    // Interstitials.
    static constexpr const char *AdInterstitialDebugTest = "ad_interstitial_debug_test";
    static constexpr const char *AdInterstitialEventBuildingCreated = "ad_interstitial_event_building_created";
    static constexpr const char *AdInterstitialEventBuildingDestroyed = "ad_interstitial_event_building_destroyed";
    static constexpr const char *AdInterstitialEventBuildingUpgraded = "ad_interstitial_event_building_upgraded";
    static constexpr const char *AdInterstitialEventDeath = "ad_interstitial_event_death";
    static constexpr const char *AdInterstitialEventDelay = "ad_interstitial_event_delay";
    static constexpr const char *AdInterstitialEventInactivity = "ad_interstitial_event_inactivity";
    static constexpr const char *AdInterstitialEventObjectDestroyed = "ad_interstitial_event_object_destroyed";
    static constexpr const char *AdInterstitialEventResourceCollected = "ad_interstitial_event_resource_collected";
    static constexpr const char *AdInterstitialLevelStart = "ad_interstitial_level_start";
    static constexpr const char *AdInterstitialUiMarketClose = "ad_interstitial_ui_market_close";
    static constexpr const char *AdInterstitialUiSettingsClose = "ad_interstitial_ui_settings_close";
    static constexpr const char *AdInterstitialUiUpgradeClose = "ad_interstitial_ui_upgrade_close";
    // This value is also the beginning of ad_interstitial_attack_map below, so placements have to
    // be matched on the whole string and not on a prefix.
    static constexpr const char *AdInterstitialAttack = "ad_interstitial_attack";
    static constexpr const char *AdInterstitialResourceConverted = "ad_interstitial_resource_converted";
    static constexpr const char *AdInterstitialUiBarrackClose = "ad_interstitial_ui_barrack_close";
    static constexpr const char *AdInterstitialUiBallistaClose = "ad_interstitial_ui_ballista_close";
    static constexpr const char *AdInterstitialHealAfterCombat = "ad_interstitial_heal_after_combat";
    static constexpr const char *AdInterstitialUiCurrencyOfferClose = "ad_interstitial_ui_currency_offer_close";
    static constexpr const char *AdInterstitialAttackMap = "ad_interstitial_attack_map";
    // Unlike the other screen-closing names above, this one has no ui_ part, and neither has the
    // reward screen's below.
    static constexpr const char *AdInterstitialMapClose = "ad_interstitial_map_close";
    // Here rewardscreen is one word, while the rewarded placement ad_rewarded_reward_screen splits
    // it; the text cannot be derived from the constant's name.
    static constexpr const char *AdInterstitialRewardScreenClose = "ad_interstitial_rewardscreen_close";
    static constexpr const char *AdInterstitialMissionRewardCollected = "ad_interstitial_mission_reward_collected";

    // Rewarded ads.
    static constexpr const char *AdRewardedDebugTest = "ad_rewarded_debug_test";
    static constexpr const char *AdRewardedLowhpRestore = "ad_rewarded_lowhp_restore";
    // Plural upgrades here, singular upgrade in the next value: two separate placements.
    static constexpr const char *AdRewardedUpgradesAddGold = "ad_rewarded_upgrades_addgold";
    static constexpr const char *AdRewardedUpgradeBuildingLevel = "ad_rewarded_upgrade_building_level";
    static constexpr const char *AdRewardedBallistaRefresh = "ad_rewarded_ballista_refresh";
    static constexpr const char *AdRewardedBallistaPromoButton = "ad_rewarded_ballista_promo_button";
    // Differs from the next value only by the ui_ part, yet the two are counted separately.
    static constexpr const char *AdRewardedOfferGetCurrency = "ad_rewarded_offer_get_currency";
    static constexpr const char *AdRewardedUiOfferGetCurrency = "ad_rewarded_ui_offer_get_currency";
    static constexpr const char *AdRewardedRewardScreen = "ad_rewarded_reward_screen";
};

} // namespace game
