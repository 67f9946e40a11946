// A circuit header for the fixture.
#pragma once
