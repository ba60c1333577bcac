/*
 * Forwards the command line to PevraMain and returns its result.
 */
#include "threeaxis/PevraMain.h"

int main(int argc, char** argv)
{
    return PevraMain(argc, argv);
}
