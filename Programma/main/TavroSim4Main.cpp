/*
 * Hands the command line to TavroSim4Main and exits with its value.
 */
#include "fouraxis/TavroSim4Main.h"

int main(int argc, char** argv)
{
    return TavroSim4Main(argc, argv);
}
