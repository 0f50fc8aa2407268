// Mesh files under assets/meshes/ (OBJ, glTF, FBX, ...), read with assimp into the engine's convention.
#include "platform/render/Mesh.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

namespace ash::sdl {
namespace {

// Flattens the node tree into one mesh, parents before children. Each node's matrix is multiplied
// onto its parent's, so vertices end up in the root's space; a mesh used by several nodes is
// copied once for each.
void Append(const aiScene* s, const aiNode* node, const aiMatrix4x4& parent, MeshData& out) {
    aiMatrix4x4 m = parent * node->mTransformation;
    // Normals need the inverse transpose to stay perpendicular under uneven scaling. Stretching x
    // by 2 turns the direction (1, 1, 0) into (0.5, 1, 0) before normalising.
    aiMatrix3x3 nm = aiMatrix3x3(m);
    nm.Inverse().Transpose();
    for (unsigned i = 0; i < node->mNumMeshes; ++i) {
        const aiMesh* mesh = s->mMeshes[node->mMeshes[i]];
        // Face indices count from 0 within their own mesh, so they are shifted past the vertices
        // already added.
        uint32_t base = static_cast<uint32_t>(out.positions.size());
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            aiVector3D p = m * mesh->mVertices[v];
            out.positions.emplace_back(p.x, p.y, p.z);
            // The fallback normal and uv keep the three arrays the same length, one entry per
            // vertex.
            aiVector3D n = mesh->HasNormals() ? (nm * mesh->mNormals[v]).Normalize() : aiVector3D(0, 1, 0);
            out.normals.emplace_back(n.x, n.y, n.z);
            aiVector3D uv = mesh->HasTextureCoords(0) ? mesh->mTextureCoords[0][v] : aiVector3D();
            out.uvs.emplace_back(uv.x, uv.y);
        }
        MeshData::SubMesh sub{static_cast<uint32_t>(out.indices.size()), 0};
        for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
            const aiFace& face = mesh->mFaces[f];
            // Triangulation leaves points and lines as they are; they are skipped here.
            if (face.mNumIndices != 3) continue;
            for (int k = 0; k < 3; ++k) out.indices.push_back(base + face.mIndices[k]);
        }
        sub.indexCount = static_cast<uint32_t>(out.indices.size()) - sub.firstIndex;
        // One slot per source material, in the file's material order.
        size_t slot = mesh->mMaterialIndex;
        // If material 2 comes first, slots 0 and 1 are added empty and wait for their meshes. A
        // later mesh of the same material extends its slot when its indices follow directly: a
        // range of 30 from 0 and 12 more from 30 become 42.
        if (out.subMeshes.size() <= slot) out.subMeshes.resize(slot + 1);
        MeshData::SubMesh& dst = out.subMeshes[slot];
        if (dst.indexCount == 0)
            dst = sub;
        else if (dst.firstIndex + dst.indexCount == sub.firstIndex)
            dst.indexCount += sub.indexCount;
        else
            out.subMeshes.push_back(sub);  // not contiguous: its own slot after the file's
    }
    for (unsigned c = 0; c < node->mNumChildren; ++c) Append(s, node->mChildren[c], m, out);
}

// The importer owns the scene and frees it on return, so everything kept is copied into the
// result. On failure the result is null and error says why.
std::shared_ptr<const MeshData> Load(const std::string& path, std::string& error) {
    Assimp::Importer importer;
    // Files are right-handed; the engine is left-handed (+Z forward). Mirroring Z and flipping the
    // winding keeps triangles facing outwards.
    const aiScene* s = importer.ReadFile(path, aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                                                   aiProcess_GenSmoothNormals | aiProcess_MakeLeftHanded |
                                                   aiProcess_FlipWindingOrder | aiProcess_SortByPType);
    if (!s || !s->mRootNode) {
        error = importer.GetErrorString();
        return nullptr;
    }
    auto out = std::make_shared<MeshData>();
    out->name = path;
    Append(s, s->mRootNode, aiMatrix4x4(), *out);
    // Removes slots whose material had no triangles.
    std::erase_if(out->subMeshes, [](const MeshData::SubMesh& m) { return m.indexCount == 0; });
    if (out->indices.empty()) {
        error = "no triangles";
        return nullptr;
    }
    out->ComputeBounds();
    return out;
}

// Registers the loader during static initialisation, before main; the comma expression just gives
// the constant a value.
[[maybe_unused]] const bool g_registered = (Meshes::SetFileLoader(&Load), true);

}  // namespace
}  // namespace ash::sdl
