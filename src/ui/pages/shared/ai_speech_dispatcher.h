#pragma once
// Fetches the speech-recognition token from the cloud and keeps it where the speech work reads it.
#include <functional>

class AISpeechDispatcher {
public:
    // finishCallBack runs after every successful reply (an empty token included), never after a
    // failed one. The reply is not tied to a page: the token is stored even when the caller has
    // gone, so finishCallBack must not point at a page.
    void loadVoiceTransToken(std::function<void()> finishCallBack = nullptr) const;

    // Points the speech work's token source and renewal at this dispatcher and AIStorage.
    static void installBridgeSources();
};
