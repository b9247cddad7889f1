#pragma once
// Everything a component or record needs to declare its fields: include this one header.

#include "engine/resources/AssetRef.h"
#include "engine/resources/FieldKinds.h"
#include "engine/resources/FieldVisitor.h"
#include "engine/resources/ObjectRef.h"
#include "engine/resources/TemplateRef.h"
