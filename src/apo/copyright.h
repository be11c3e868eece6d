// A macro, so that the version resource can use it too.
#pragma once

#define QUOREL_COPYRIGHT "Copyright (c) The Quorel authors"
