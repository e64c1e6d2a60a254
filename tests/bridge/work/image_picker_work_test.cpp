/*
 * Checks both directions of the image picker: which arguments go out with a pick, and how the
 * native answer turns into files. A stub stands in for the native side, and replies arrive later,
 * so each step waits for its callback. An answer of the wrong shape gives an empty list when
 * picking but an error when taking a photo.
 */
#include "bridge/work/image_picker_work.h"

#include "native_stub.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(ImagePickerWork, LanguageIdGoesWithTheCall)
{
    struct Row {
        bool international;
        const char *language;
        int32_t id;
    };
    // The edition is decided before the language: pt_BR gives 0 in the domestic edition and 9 in
    // the international one. fr_FR has no id of its own and gets 2, the same as en_US.
    const Row rows[] = {
        {false, "pt_BR", 0}, {true, "pt_BR", 9}, {true, "fr_FR", 2}, {true, "zh_CN", 0},
        {true, "zh_TW", 1},  {true, "en_US", 2}, {true, "es_ES", 8},
    };
    NativeStub native(ImagePickerWork::channelName);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.language);
        BridgeSources sources;
        sources.isInternational = [&] { return row.international; };
        sources.languageCode = [&] { return QString::fromLatin1(row.language); };
        ImagePickerWork work(sources);
        native.calls.clear();
        bool done = false;
        work.pickMultiImage([&](const QList<QFileInfo> &) { done = true; });
        ASSERT_TRUE(testkit::waitUntil([&] { return done; }, 2000));
        ASSERT_EQ(native.calls.size(), 1u);
        EXPECT_EQ(native.calls[0].method, "pick_image");
        EXPECT_TRUE(native.calls[0].arguments["languageId"] == EncodableValue(row.id));
        EXPECT_TRUE(native.calls[0].arguments["limit"] == EncodableValue(int32_t(1)));
    }
}

TEST(ImagePickerWork, AnswersBecomeFiles)
{
    BridgeSources sources;
    ImagePickerWork work(sources);
    NativeStub native(ImagePickerWork::channelName);
    EncodableValue answer = EncodableList{EncodableMap{{"path", "/tmp/a.png"}, {"mimeType", "image/png"}, {"length", int32_t(3)}},
                                          EncodableMap{{"path", "/tmp/b.jpg"}}};
    // Captures answer by reference, so assigning to it later changes what the stub replies.
    native.answer = [&](const MethodCall &) { return MethodResult::success(answer); };

    std::optional<QList<QFileInfo>> files;
    work.pickMultiImage([&](const QList<QFileInfo> &f) { files = f; });
    ASSERT_TRUE(testkit::waitUntil([&] { return files.has_value(); }, 2000));
    ASSERT_EQ(files->size(), 2);
    // The second entry has a path and nothing else, which is enough to make a file.
    EXPECT_EQ(files->at(1).filePath(), "/tmp/b.jpg");

    std::optional<QFileInfo> photo;
    work.takePhotoFromCamera([&](const QFileInfo &f) { photo = f; });
    ASSERT_TRUE(testkit::waitUntil([&] { return photo.has_value(); }, 2000));
    // The camera gets the same two-entry answer and takes the first.
    EXPECT_EQ(photo->filePath(), "/tmp/a.png");

    // Not a list: no files; nothing at all from the camera is an error.
    answer = "odd";
    // Without this the next wait would end at once on the earlier result.
    files.reset();
    work.pickMultiImage([&](const QList<QFileInfo> &f) { files = f; });
    ASSERT_TRUE(testkit::waitUntil([&] { return files.has_value(); }, 2000));
    EXPECT_TRUE(files->isEmpty());
    std::optional<ChannelError> error;
    work.takePhotoFromCamera([](const QFileInfo &) { ADD_FAILURE(); }, [&](const ChannelError &e) { error = e; });
    ASSERT_TRUE(testkit::waitUntil([&] { return error.has_value(); }, 2000));
    EXPECT_EQ(error->kind, ChannelError::Kind::badAnswer);
}

} // namespace
