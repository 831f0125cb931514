/*
 * Generates the program's entry point, which creates and runs a MainApp.
 */
#include "MainApp.h"

wxIMPLEMENT_APP(MainApp);
