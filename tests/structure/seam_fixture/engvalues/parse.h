// A value-entry header for the fixture.
#pragma once
