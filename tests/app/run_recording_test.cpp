// The recording file: what a run writes reads back the same, to the bit; a broken line, a
// recording from another build or one cut short is refused with the line named.
#include <gtest/gtest.h>

#include <string>

#include "app/run_recording.h"
#include "engine/scene.h"
#include "scenes/scene_catalog.h"

namespace {

// A sample recording holding every kind of value is written, parsed and written again, and the two
// texts and the parsed fields are compared. A table of small faulty texts then checks that parse
// gives nothing back and that its error starts with the file name and line. Both use this one
// scene registry, since a recording that names an unregistered scene is refused.
const engine::SceneRegistry& scenes() {
    static const engine::SceneRegistry r = [] {
        engine::SceneRegistry s;
        scenes::registerAll(s);
        return s;
    }();
    return r;
}

// Values are picked to be hard to carry through text: the largest 32-bit seed, fractions with no
// exact binary form, a negative zero, and quotes, a tab and a line break inside a store entry. The
// version must be this build's and the scene a registered one, or parse would refuse the sample.
app::RunRecording sample() {
    app::RunRecording r;
    r.version = TILTRIDE_VERSION;
    r.seed = 4294967295u;
    r.fps = 59.94;
    r.scene = "GamePlay";
    r.screen = {1366.0f, 768.0f};
    r.prefs["TotalCoins"] = 1200;
    r.prefs["Volume"] = 0.1f;  // not exact in decimal
    r.prefs["name with spaces \"quoted\""] = std::string("a\ttext\nover lines");
    using K = app::RecordedEvent::Kind;
    // Fills only the fields that most kinds use; the call and scene events below are built by hand
    // because they also carry an operation, an argument or a seed. Several events share a frame,
    // so their order within it has to survive as well.
    auto add = [&](std::int64_t frame, K kind, glm::vec3 v = {}, std::string name = {}) {
        app::RecordedEvent e;
        e.frame = frame;
        e.kind = kind;
        e.value = v;
        e.name = std::move(name);
        r.events.push_back(e);
    };
    add(0, K::KeyDown, {}, "w");
    add(3, K::Tilt, {1.0f / 3.0f, -0.0f, 9.80665e-3f});
    add(3, K::PointerDown, {1279.999f, 0.5f, 0});
    add(4, K::PointerMove, {640.25f, 360.125f, 0});
    add(4, K::PointerUp, {640.25f, 360.125f, 0});
    add(5, K::ReleaseAll);
    add(5, K::FocusLost);
    add(6, K::Screen, {800, 600, 0});
    add(6, K::ScreenAtDraw, {801, 601, 0});
    add(7, K::KeyUp, {}, "lshift");
    app::RecordedEvent call;
    call.frame = 8;
    call.kind = K::Call;
    call.name = "UIControl";
    call.operation = "PauseGame";
    call.arg = 0.7f;
    r.events.push_back(call);
    app::RecordedEvent scene;
    scene.frame = 9;
    scene.kind = K::Scene;
    scene.name = "GamePlay";
    scene.seed = 7;
    r.events.push_back(scene);
    // Must be greater than the frame of the last event, here 9: the table below has "end 3"
    // refused after an event in frame 3.
    r.endFrame = 10;
    r.result = R"({"distanceTravelled":12})";
    return r;
}

TEST(RunRecording, WhatIsWrittenReadsBackTheSameToTheBit) {
    const app::RunRecording r = sample();
    const std::string text = r.write();
    std::string error;
    auto back = app::RunRecording::parse(text, "r.txt", scenes(), error);
    ASSERT_TRUE(back) << error;
    // Catches what the field checks below pass over, such as the call's operation. It also matters
    // for the tilt's -0.0, which compares equal to 0.0: a sign lost in parsing would show only in
    // the text.
    EXPECT_EQ(back->write(), text);
    EXPECT_EQ(back->seed, r.seed);
    EXPECT_EQ(back->fps, r.fps);
    EXPECT_EQ(back->screen, r.screen);
    EXPECT_EQ(back->prefs, r.prefs);
    // Stops the test on a mismatch, since the loop and the fixed indexes below read both lists by
    // position.
    ASSERT_EQ(back->events.size(), r.events.size());
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        EXPECT_EQ(back->events[i].frame, r.events[i].frame) << i;
        EXPECT_EQ(back->events[i].kind, r.events[i].kind) << i;
        EXPECT_EQ(back->events[i].value, r.events[i].value) << i;  // floats exactly
        EXPECT_EQ(back->events[i].name, r.events[i].name) << i;
    }
    // Counting from 0, the ten events made by add take 0 to 9, so the call is 10 and the scene 11.
    // Adding an event before them shifts both.
    EXPECT_EQ(back->events[10].arg, r.events[10].arg);
    EXPECT_EQ(back->events[11].seed, std::optional<std::uint32_t>(7));
    EXPECT_EQ(back->endFrame, 10);
    EXPECT_EQ(back->result, r.result);
}

// Each case changes one line of a good recording; the refusal names that line.
TEST(RunRecording, ABrokenLineIsRefusedNamingIt) {
    const std::string header = std::string("tiltride-recording 1\nversion ") + TILTRIDE_VERSION +
                               "\nseed 4\nfps 60\nscene GamePlay\nscreen 1280 720\nevents\n";
    const struct {
        std::string text;
        // Counted from 1. A missing "end" is reported one past the last line: the header and one
        // event make eight lines, and the error names 9. A missing "version" is reported at
        // "events", where the header closes, so a bad header line can be tested without the rest
        // of the header.
        int line;
        const char* says;
    } cases[] = {
        {"", 1, "not a tiltride recording"},
        {"tiltride-recording 9\n", 1, "format 9"},
        {"tiltride-recording 1\nversion 0.0.0-other\n", 2, "recorded by tiltride 0.0.0-other"},
        {"tiltride-recording 1\nseed -1\n", 2, "seed"},
        {"tiltride-recording 1\nfps 0\n", 2, "fps"},
        {"tiltride-recording 1\nscene NoSuchScene\n", 2, "no scene named"},
        {"tiltride-recording 1\nscreen 0 720\n", 2, "screen"},
        {"tiltride-recording 1\npref [\"k\", [1]]\n", 2, "store entry"},
        {"tiltride-recording 1\npref [\"k\", 4294967296]\n", 2, "32-bit"},
        {"tiltride-recording 1\nwhat 1\n", 2, "unknown header line"},
        {"tiltride-recording 1\nseed 4\nevents\n", 3, "no \"version\""},
        {header + "0 key down W\n", 8, "key down NAME"},
        {header + "x key down w\n", 8, "frame number"},
        {header + "5 key down w\n4 key up w\n", 9, "comes before"},
        {header + "0 tilt nan 0 0\n", 8, "finite"},
        {header + "0 tilt 17 0 0\n", 8, "-16 to 16"},
        {header + "0 pointer down 1 2\n0 pointer up 1\n", 9, "pointer"},
        {header + "0 call UIControl.PauseGame [1]\n", 8, "argument"},
        {header + "0 call UIControl 1\n", 8, "CLASS.OPERATION"},
        {header + "0 scene NoSuchScene\n", 8, "no scene named"},
        {header + "0 jump\n", 8, "unknown event"},
        {header + "\f\n0 jump\n", 9, "unknown event"},  // a form feed alone is blank
        {header + "0 key down w\n", 9, "no \"end\" line"},
        {header + "3 key down w\nend 3\n", 9, "before its last event"},
        {header + "end 3\nresult [1]\n", 9, "JSON object"},
        {header + "end 3\n0 key down w\n", 9, "nothing may follow"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(app::RunRecording::parse(c.text, "r.txt", scenes(), error)) << c.text;
        // With a start position of 0, rfind can match only at the very beginning, so this holds
        // when the error opens with, say, "r.txt:9: " and not when that text comes later.
        EXPECT_EQ(error.rfind("r.txt:" + std::to_string(c.line) + ": ", 0), 0u)
            << error << "\nfor:\n"
            << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(RunRecording, AFileThatCannotBeReadIsSaid) {
    std::string error;
    EXPECT_FALSE(app::RunRecording::load("/no/such/recording", scenes(), error));
    // No line is named here, as none was read; the message gives the path instead.
    EXPECT_NE(error.find("cannot read the recording /no/such/recording"), std::string::npos);
}

}  // namespace
