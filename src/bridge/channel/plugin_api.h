/* The host's interface for native plug-ins, in plain C so that a plug-in built with another
 * compiler (or without Qt) can use it. A plug-in library exports one registration function that
 * takes an OrvanePluginRegistrarRef; through it the plug-in sets message handlers on the host's
 * native end of the channels and hands its objects to the registrar.
 *
 * Everything runs on the host's UI thread, one message at a time. */
#ifndef ORVANE_PLUGIN_API_H
#define ORVANE_PLUGIN_API_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ORVANE_PLUGIN_API_VERSION 1

/* One pending answer to one message. It must be answered exactly once, during the handler's
 * call or later on the UI thread; after the answer it is gone. */
typedef struct OrvanePluginReply OrvanePluginReply;

/* A message for a channel. The bytes are valid only during the call. */
typedef void (*OrvaneMessageHandler)(void *user_data, const uint8_t *message, size_t size,
                                     OrvanePluginReply *reply);

typedef struct OrvanePluginRegistrar {
    /* sizeof(OrvanePluginRegistrar) of the host, and ORVANE_PLUGIN_API_VERSION. */
    uint32_t struct_size;
    uint32_t api_version;
    void *host;
    /* Sets the handler of a channel (UTF-8 name); a null handler removes it. */
    void (*set_message_handler)(void *host, const char *channel, OrvaneMessageHandler handler, void *user_data);
    /* Answers a message. A null message means "not handled here" (no implementation); an empty
     * answer is a non-null message of size 0. */
    void (*send_reply)(OrvanePluginReply *reply, const uint8_t *message, size_t size);
    /* The registrar owns the object from now on. When the registrar goes it first removes the
     * handlers set through it, then destroys its objects, the last added first. */
    void (*add_plugin)(void *host, void *object, void (*destroy)(void *object));
} OrvanePluginRegistrar;

typedef OrvanePluginRegistrar *OrvanePluginRegistrarRef;

/* The shape of a plug-in's registration function. */
typedef void (*OrvanePluginRegisterFunction)(OrvanePluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif
