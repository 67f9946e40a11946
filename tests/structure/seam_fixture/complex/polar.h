// A complex-number header for the fixture.
#pragma once
