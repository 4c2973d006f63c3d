/*
 * Creates the launcher application and returns what its Run makes of the command line.
 */
#include "app/launcher_app.h"

int main(int argc, char** argv)
{
    fenmarch::CLauncherApp app;
    return app.Run(argc, argv);
}
