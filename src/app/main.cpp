/*
 * Process entry point; runApp's result becomes the exit code unchanged.
 */
#include "app/App.h"

int main(int argc, char** argv) {
    return dm::runApp(argc, argv);
}
