#include "app/startup.h"

int main(int, char **argv) { return quillora::startApplication(argv[0]); }
