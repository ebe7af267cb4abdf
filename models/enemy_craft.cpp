#include "models/models.h"

void drawEnemyCraft() {}
