#include "core/main.h"

int main(int, char**) { return GV_Entry(); }
