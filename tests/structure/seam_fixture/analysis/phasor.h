// An analysis header for the fixture.
#pragma once
