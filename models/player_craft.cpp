#include "models/models.h"

void drawPlayerCraft() {}
