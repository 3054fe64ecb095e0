# A build of tolvane-uci with make and a compiler alone, for machines that
# build each engine from a zip of its source (no git, no cmake, execute bits
# lost), as test frameworks' workers do:
#
#     make -j EXE=Tolvane-1a2b3c4d CXX=g++
#
# CMake stays the main build (README); this one compiles the same sources with
# the same language level and optimisation as its Release build, and its
# engine gives the same bench. The source list is every .cpp of the layers
# the engine is made of, found here, so a new file needs no edit.
EXE ?= tolvane-uci
CXX ?= g++
OBJDIR ?= .make-objects

LAYERS := core knowledge eval search uci
SOURCES := $(sort $(foreach layer,$(LAYERS),$(wildcard src/$(layer)/*.cpp)))
OBJECTS := $(patsubst src/%.cpp,$(OBJDIR)/%.o,$(SOURCES))

# Link-time optimisation as in the CMake Release build, where the compiler
# is GCC; clang builds without it rather than need a linker plugin.
ifeq ($(findstring clang,$(shell $(CXX) --version 2>/dev/null)),)
LTO ?= -flto=auto
endif
OPTIMISE ?= -O3 -DNDEBUG
CXXFLAGS ?=
override CXXFLAGS += -std=c++20 $(OPTIMISE) $(LTO) -Wall -Wextra -pthread -Isrc -MMD -MP
LDFLAGS ?=
override LDFLAGS += $(OPTIMISE) $(LTO) -pthread

.PHONY: all clean
all: $(EXE)

$(EXE): $(OBJECTS)
	$(CXX) $(LDFLAGS) -o $@ $(OBJECTS)

# Each object's folder exists before it compiles, whatever order -j runs in.
$(OBJDIR)/%.o: src/%.cpp | $(sort $(dir $(OBJECTS)))
	$(CXX) $(CXXFLAGS) -c $< -o $@

$(sort $(dir $(OBJECTS))):
	mkdir -p $@

clean:
	rm -rf $(OBJDIR) $(EXE)

-include $(OBJECTS:.o=.d)
