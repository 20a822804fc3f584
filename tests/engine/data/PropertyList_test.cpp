// Property lists and particle descriptions: values read, defaults kept, malformed files refused.
#include "engine/data/PropertyList.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace {

// A particle description as particle editors write it (trimmed).
const char* kParticleFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>angle</key><real>270</real>
    <key>angleVariance</key><real>25.5</real>
    <key>blendFuncDestination</key><integer>771</integer>
    <key>blendFuncSource</key><integer>770</integer>
    <key>duration</key><real>0.8</real>
    <key>emitterType</key><real>0</real>
    <key>finishColorAlpha</key><real>0</real>
    <key>finishColorBlue</key><real>0.5</real>
    <key>finishColorGreen</key><real>0.25</real>
    <key>finishColorRed</key><real>1</real>
    <key>finishColorVarianceAlpha</key><real>0.1</real>
    <key>finishParticleSize</key><real>-1</real>
    <key>finishParticleSizeVariance</key><real>2</real>
    <key>gravityx</key><real>5</real>
    <key>gravityy</key><real>-300</real>
    <key>maxParticles</key><real>60</real>
    <key>maxRadius</key><real>100</real>
    <key>maxRadiusVariance</key><real>7</real>
    <key>minRadius</key><real>3</real>
    <key>particleLifespan</key><real>1.5</real>
    <key>particleLifespanVariance</key><real>0.25</real>
    <key>positionType</key><integer>2</integer>
    <key>radialAccelVariance</key><real>4</real>
    <key>radialAcceleration</key><real>-12</real>
    <key>rotatePerSecond</key><real>45</real>
    <key>rotatePerSecondVariance</key><real>9</real>
    <key>rotationEnd</key><real>180</real>
    <key>rotationEndVariance</key><real>30</real>
    <key>rotationStart</key><real>10</real>
    <key>rotationStartVariance</key><real>20</real>
    <key>sourcePositionVariancex</key><real>40</real>
    <key>sourcePositionVariancey</key><real>12</real>
    <key>sourcePositionx</key><real>160</real>
    <key>speed</key><real>220</real>
    <key>speedVariance</key><real>30</real>
    <key>startColorAlpha</key><real>0.75</real>
    <key>startColorBlue</key><real>0.2</real>
    <key>startColorGreen</key><real>0.6</real>
    <key>startColorRed</key><real>0.9</real>
    <key>startColorVarianceRed</key><real>0.05</real>
    <key>startParticleSize</key><real>32</real>
    <key>startParticleSizeVariance</key><real>6</real>
    <key>tangentialAccelVariance</key><real>3</real>
    <key>tangentialAcceleration</key><real>15</real>
    <key>textureFileName</key><string>Spark_Star.png</string>
    <key>textureImageData</key><data>H4sIAAAAAAAAA+3BMQEAAADCoPVPbQ0PoAAAAAAAAAAAAAAAAAA=</data>
</dict>
</plist>)";

// Packs one entry of each element kind into a single dict and looks each up by key, checking the
// accessors' fallbacks along the way: a value that can't be read as the asked type gives the
// caller's default, or null for a dict.
TEST(PropertyList, ReadsEveryValueKind) {
    const char* text = R"(<plist version="1.0"><dict>
        <key>name</key><string>Heart</string>
        <key>empty</key><string/>
        <key>count</key><integer>-42</integer>
        <key>ratio</key><real>0.125</real>
        <key>on</key><true/>
        <key>off</key><false/>
        <key>blob</key><data>AAAA</data>
        <key>list</key><array><integer>1</integer><string>two</string><dict><key>k</key><real>3</real></dict></array>
        <key>inner</key><dict><key>deep</key><string>7.5</string></dict>
    </dict></plist>)";
    // Starts non-empty so that the empty check below proves a successful parse clears the caller's
    // string, rather than just leaving it alone.
    std::string error = "unset";
    auto dict = eng::parsePlist(text, &error);
    // Stops the test here on failure, because the dereference below is undefined on an empty
    // optional.
    ASSERT_TRUE(dict.has_value()) << error;
    EXPECT_TRUE(error.empty());
    const auto& d = *dict;
    EXPECT_EQ(d.at("name").asString(), "Heart");
    EXPECT_EQ(d.at("empty").asString(), "");
    EXPECT_EQ(d.at("count").asNumber(), -42.0);
    EXPECT_EQ(d.at("ratio").asNumber(), 0.125);
    EXPECT_EQ(d.at("on").asNumber(), 1.0);
    // The fallback of -1 tells a false that reads as 0 apart from a value that has no number at
    // all.
    EXPECT_EQ(d.at("off").asNumber(-1), 0.0);
    EXPECT_EQ(d.count("blob"), 0u);  // data is not kept
    // Text that isn't a number gives the fallback, unlike the string "7.5" further down, which
    // converts.
    EXPECT_EQ(d.at("name").asNumber(-1.0), -1.0);
    EXPECT_EQ(d.at("name").asDict(), nullptr);

    // The array is taken straight from the variant, which holds it through a shared_ptr. get_if
    // gives null when another kind is stored, so the pointer is checked before use.
    const auto* list = std::get_if<std::shared_ptr<eng::PlistArray>>(&d.at("list").value);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ((*list)->size(), 3u);
    // The first star reaches the shared_ptr, the second the array itself. The size check above
    // keeps these indexes in range.
    EXPECT_EQ((**list)[0].asNumber(), 1.0);
    EXPECT_EQ((**list)[1].asString(), "two");
    ASSERT_NE((**list)[2].asDict(), nullptr);
    EXPECT_EQ((**list)[2].asDict()->at("k").asNumber(), 3.0);

    const eng::PlistDict* inner = d.at("inner").asDict();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->at("deep").asNumber(), 7.5);  // numeric strings read as numbers
}

// The plist wrapper is optional: a dict may itself be the root element.
TEST(PropertyList, BareDictIsAccepted) {
    auto dict = eng::parsePlist("<dict><key>a</key><integer>1</integer></dict>");
    ASSERT_TRUE(dict.has_value());
    EXPECT_EQ(dict->at("a").asNumber(), 1.0);
}

// Each row pairs a text with a fragment its error must contain, so messages can be reworded as
// long as they still name the problem. For an unknown element that fragment is the element's own
// name.
TEST(PropertyList, MalformedFilesAreRefusedWithAnError) {
    const struct {
        const char* name;
        const char* text;
        const char* errorPart;
    } cases[] = {
        {"empty", "", "XML"},
        {"unclosed", "<plist><dict><key>a</key><real>1</real>", "XML"},
        {"not xml", "maxParticles = 60", "XML"},
        {"array root", "<plist><array><real>1</real></array></plist>", "<dict>"},
        {"empty plist", "<plist></plist>", "<dict>"},
        {"key without value", "<dict><key>a</key></dict>", "no value"},
        {"two keys in a row", "<dict><key>a</key><key>b</key><real>1</real></dict>", "no value"},
        {"value without key", "<dict><real>1</real></dict>", "<key>"},
        {"bad integer", "<dict><key>a</key><integer>12abc</integer></dict>", "integer"},
        {"bad real", "<dict><key>a</key><real>fast</real></dict>", "number"},
        {"unknown element", "<dict><key>a</key><colour>red</colour></dict>", "colour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that a message left by an earlier row can't satisfy the
        // search for this one.
        std::string error;
        EXPECT_FALSE(eng::parsePlist(c.text, &error).has_value());
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        EXPECT_FALSE(eng::parsePlist(c.text).has_value());  // no error text wanted: still no crash
    }
}

// The tags balance, 201 dicts opened and 201 closed, and each key has a value, so the depth is the
// only thing left to refuse. The exact limit isn't pinned, only that this depth is beyond it.
TEST(PropertyList, HostileNestingIsRefused) {
    std::string text = "<dict>";
    for (int i = 0; i < 200; ++i) text += "<key>k</key><dict>";
    for (int i = 0; i < 200; ++i) text += "</dict>";
    text += "</dict>";
    std::string error;
    EXPECT_FALSE(eng::parsePlist(text, &error).has_value());
    EXPECT_FALSE(error.empty());
}

// Runs the sample through both stages, text to dict and dict to config. Several fields are named
// differently from their keys: particleLifespan fills life, the rotationStart and rotationEnd keys
// fill the spins, and the finish keys fill the end values.
TEST(ParticleConfig, ReadsTheEmitterKeys) {
    std::string error;
    auto dict = eng::parsePlist(kParticleFile, &error);
    ASSERT_TRUE(dict.has_value()) << error;
    const eng::ParticleConfig c = eng::particleConfigFromPlist(*dict);
    EXPECT_EQ(c.emitterType, eng::ParticleConfig::EmitterType::Gravity);
    EXPECT_FLOAT_EQ(c.duration, 0.8f);
    // Written as a real in the sample, yet it arrives in a whole-number field.
    EXPECT_EQ(c.maxParticles, 60);
    EXPECT_FLOAT_EQ(c.life, 1.5f);
    EXPECT_FLOAT_EQ(c.lifeVariance, 0.25f);
    EXPECT_FLOAT_EQ(c.speed, 220.f);
    EXPECT_FLOAT_EQ(c.speedVariance, 30.f);
    EXPECT_FLOAT_EQ(c.angle, 270.f);
    EXPECT_FLOAT_EQ(c.angleVariance, 25.5f);
    EXPECT_FLOAT_EQ(c.gravityX, 5.f);
    EXPECT_FLOAT_EQ(c.gravityY, -300.f);
    EXPECT_FLOAT_EQ(c.radialAccel, -12.f);
    EXPECT_FLOAT_EQ(c.radialAccelVariance, 4.f);
    EXPECT_FLOAT_EQ(c.tangentialAccel, 15.f);
    EXPECT_FLOAT_EQ(c.tangentialAccelVariance, 3.f);
    EXPECT_FLOAT_EQ(c.sourceVarianceX, 40.f);
    EXPECT_FLOAT_EQ(c.sourceVarianceY, 12.f);
    EXPECT_FLOAT_EQ(c.startSize, 32.f);
    EXPECT_FLOAT_EQ(c.startSizeVariance, 6.f);
    // A negative end size is kept as written, unlike a negative maxParticles, which falls back to
    // its default.
    EXPECT_FLOAT_EQ(c.endSize, -1.f);
    EXPECT_FLOAT_EQ(c.endSizeVariance, 2.f);
    EXPECT_FLOAT_EQ(c.startSpin, 10.f);
    EXPECT_FLOAT_EQ(c.startSpinVariance, 20.f);
    EXPECT_FLOAT_EQ(c.endSpin, 180.f);
    EXPECT_FLOAT_EQ(c.endSpinVariance, 30.f);
    // Colours are indexed red, green, blue, alpha, while the sample lists its keys alphabetically
    // with alpha first. Only one variance key is present for each colour, red for the start and
    // alpha for the end, so the zeros are the defaults of absent keys.
    const float start[4] = {0.9f, 0.6f, 0.2f, 0.75f}, startVar[4] = {0.05f, 0, 0, 0};
    const float end[4] = {1.f, 0.25f, 0.5f, 0.f}, endVar[4] = {0, 0, 0, 0.1f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(c.startColor[i], start[i]) << i;
        EXPECT_FLOAT_EQ(c.startColorVariance[i], startVar[i]) << i;
        EXPECT_FLOAT_EQ(c.endColor[i], end[i]) << i;
        EXPECT_FLOAT_EQ(c.endColorVariance[i], endVar[i]) << i;
    }
    EXPECT_FLOAT_EQ(c.maxRadius, 100.f);
    EXPECT_FLOAT_EQ(c.maxRadiusVariance, 7.f);
    EXPECT_FLOAT_EQ(c.minRadius, 3.f);
    EXPECT_FLOAT_EQ(c.rotatePerSecond, 45.f);
    EXPECT_FLOAT_EQ(c.rotatePerSecondVariance, 9.f);
    EXPECT_EQ(c.blendSrc, 770);
    EXPECT_EQ(c.blendDst, 771);
    EXPECT_EQ(c.textureFileName, "Spark_Star.png");
    EXPECT_EQ(c.positionType, 2);
    // Derived, not read from a key: 60 particles over a life of 1.5 s gives 40 per second. The
    // life variance of 0.25 plays no part.
    EXPECT_FLOAT_EQ(c.emissionRate(), 40.f);
}

// Expected values mostly come from a default-constructed config, so changing a default doesn't
// break this test. Only the empty texture name and position type 0 are pinned outright.
TEST(ParticleConfig, MissingKeysKeepDefaults) {
    auto dict = eng::parsePlist(
        "<plist><dict><key>speed</key><real>5</real><key>emitterType</key>"
        "<integer>1</integer></dict></plist>");
    ASSERT_TRUE(dict.has_value());
    const eng::ParticleConfig c = eng::particleConfigFromPlist(*dict);
    const eng::ParticleConfig d;
    EXPECT_EQ(c.speed, 5.f);
    EXPECT_EQ(c.emitterType, eng::ParticleConfig::EmitterType::Radius);
    EXPECT_EQ(c.duration, d.duration);
    EXPECT_EQ(c.maxParticles, d.maxParticles);
    EXPECT_EQ(c.life, d.life);
    EXPECT_EQ(c.angle, d.angle);
    EXPECT_EQ(c.startSize, d.startSize);
    EXPECT_EQ(c.endSize, d.endSize);
    EXPECT_EQ(c.endColor[3], d.endColor[3]);
    EXPECT_EQ(c.blendSrc, d.blendSrc);
    EXPECT_EQ(c.blendDst, d.blendDst);
    EXPECT_EQ(c.textureFileName, "");
    EXPECT_EQ(c.positionType, 0);
}

// Each of the first five keys is unusable in its own way, and the good lifespan after them shows
// that one bad value doesn't discard the rest.
TEST(ParticleConfig, UnusableValuesKeepDefaultsWithALogLine) {
    auto dict = eng::parsePlist(R"(<dict>
        <key>maxParticles</key><integer>-5</integer>
        <key>emitterType</key><integer>7</integer>
        <key>positionType</key><integer>3</integer>
        <key>speed</key><string>fast</string>
        <key>angle</key><real>inf</real>
        <key>particleLifespan</key><real>2</real>
    </dict>)");
    ASSERT_TRUE(dict.has_value());
    // Cleared after parsing, so the lines counted below come from the conversion alone.
    eng::clearCapturedLog();
    const eng::ParticleConfig c = eng::particleConfigFromPlist(*dict);
    const eng::ParticleConfig d;
    EXPECT_EQ(c.maxParticles, d.maxParticles);
    EXPECT_EQ(c.emitterType, d.emitterType);
    // 3 is refused, whereas the sample's 2 is accepted.
    EXPECT_EQ(c.positionType, d.positionType);
    // The word sits in a string element because a real element holding it would already fail the
    // parse.
    EXPECT_EQ(c.speed, d.speed);
    // Infinity gets through the parser as a real and is turned down only by the conversion.
    EXPECT_EQ(c.angle, d.angle);
    EXPECT_EQ(c.life, 2.f);
    const auto lines = eng::capturedLogLines();
    // Exactly one line per bad key: neither the good lifespan nor the many absent keys add any.
    ASSERT_EQ(lines.size(), 5u);
    for (const char* key : {"maxParticles", "emitterType", "positionType", "speed", "angle"}) {
        int found = 0;
        // Searching with the quotes included keeps a key from matching inside a longer one, such
        // as speed in speedVariance. Each match adds 1 to the count.
        for (const auto& l : lines) found += l.find(std::string("\"") + key + "\"") != std::string::npos;
        EXPECT_EQ(found, 1) << key;
    }
}

}  // namespace
