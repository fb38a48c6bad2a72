/*
 * Leaves everything to runProgram(), whose result becomes the exit status.
 */
#include "StartUp.h"

int main(int, char **)
{
    return runProgram();
}
