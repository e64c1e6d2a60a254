/*
 * Hands the command line to orvaneMain and returns its exit code.
 */
#include "app/main_app.h"

int main(int argc, char **argv) { return orvaneMain(argc, argv); }
